// The log form prints "***" for secret fields, at any depth, while the text
// form and the JSON keep them exactly: comparisons and the cache need them.
#include "records_test.h"

#include <QDebug>
#include <QFile>

#include <gmock/gmock.h>

namespace records_test {
namespace {

using namespace protocol::models;
using ::testing::HasSubstr;
using ::testing::Not;

class RecordsLogForm : public RecordsTest {};

TEST_F(RecordsLogForm, ALoggedSpectrumInEditShowsNoSignedUrl) {
    QFile file(QStringLiteral(RECORDS_FIXTURES "/edit_spectrum.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto edit = EditSpectrum::fromJson(platform::json::parse(file.readAll()));

    const std::string text = edit->toString().toStdString();
    const std::string log = edit->toLogString().toStdString();
    for (const char* url : {"https://cos.example.com/img/a1.png?sign=", "https://cos.example.com/vid/v1.mp4?sign="}) {
        EXPECT_THAT(text, HasSubstr(url));
        EXPECT_THAT(log, Not(HasSubstr(url)));
    }
    EXPECT_THAT(log, HasSubstr(R"("stringUrl":"***")"));
    EXPECT_THAT(log, HasSubstr(R"("stringUuidKey":"a1b2c3d4-0000-4000-8000-00000000a001")"));

    QString streamed;
    QDebug(&streamed) << edit;
    EXPECT_THAT(streamed.toStdString(), Not(HasSubstr("sign=")));
    EXPECT_EQ(streamed.trimmed().toStdString(), log);
}

TEST_F(RecordsLogForm, UploadTargetsAndCredentialsAreMasked) {
    const auto config = CosUploadConfig::fromJson(
        json(q("{'uploadUrl':'https://bucket/put?sig=1','headers':{'Authorization':'q-sign'},'method':'PUT',"
               "'expires':600}")));
    EXPECT_EQ(config->toLogString().toStdString(),
              q("{'__className__':'CosUploadConfig','uploadUrl':'***','headers':'***','method':'PUT','expires':600}"));
    EXPECT_THAT(config->toString().toStdString(), HasSubstr("q-sign"));

    const auto sts = CosStsResponse::fromJson(
        json(q("{'accessKeyId':'AKID','accessKeySecret':'s3cr3t','securityToken':'tok','expiration':'soon'}")));
    EXPECT_EQ(sts->toLogString().toStdString(),
              q("{'__className__':'CosStsResponse','accessKeyId':'AKID','accessKeySecret':'***',"
                "'securityToken':'***','expiration':'soon'}"));
}

}  // namespace
}  // namespace records_test
