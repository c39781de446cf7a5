// What a log line shows of payment data and bulky payloads: signed order
// data as "***", a whole document as its length, at any depth; the text
// form and the wire JSON keep every byte.
#include "records_test.h"

#include <QDebug>

#include <gmock/gmock.h>

namespace records_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct Logged {
    std::string name;
    std::string record;
    std::string input;
    std::string log;
    std::vector<std::string> hidden;  // what the text form keeps and the log form never shows
};
void PrintTo(const Logged& row, std::ostream* out) { *out << row.name; }

class RecordsBulkAndPaymentLog : public RecordsTest, public ::testing::WithParamInterface<Logged> {};

TEST_P(RecordsBulkAndPaymentLog, HidesWhatALogMustNotShowAndKeepsTheTextExact) {
    const Logged& row = GetParam();
    const auto record = decodeNamed(row.record, q(row.input));
    const std::string text = record->toString().toStdString();
    const std::string log = record->toLogString().toStdString();
    EXPECT_EQ(log, q(row.log));
    EXPECT_EQ(text, platform::json::encode(record->toJson()));
    for (const std::string& hidden : row.hidden) {
        EXPECT_THAT(text, HasSubstr(hidden));
        EXPECT_THAT(log, Not(HasSubstr(hidden)));
    }
    QString streamed;
    QDebug(&streamed) << *record;
    EXPECT_EQ(streamed.trimmed().toStdString(), log);
}

const std::string kBase64 = std::string(4096, 'A') + "==";
const std::string kPayload = "{\\\"problemContents\\\":[\\\"题目\\\"]}";

INSTANTIATE_TEST_SUITE_P(
    Payments, RecordsBulkAndPaymentLog,
    ::testing::Values(
        Logged{"orderInfoQr", "RechargePaymentOrderInfo",
               "{'provider':'alipay','channel':'qr','outTradeNo':'T1','amountCents':600,'points':60,"
               "'qrCode':'https://qr.alipay.com/bax0?sign=s1'}",
               "{'__className__':'RechargePaymentOrderInfo','provider':'alipay','channel':'qr','outTradeNo':'T1',"
               "'amountCents':600,'points':60,'qrCode':'***'}",
               {"bax0?sign=s1"}},
        Logged{"orderInfoAllChannels", "RechargePaymentOrderInfo",
               "{'provider':'alipay','channel':'app','outTradeNo':'T2','amountCents':100,'points':10,'qrCode':'q-sig',"
               "'orderString':'app_id=1&sign=o-sig','payUrl':'https://pay/?sign=p-sig'}",
               "{'__className__':'RechargePaymentOrderInfo','provider':'alipay','channel':'app','outTradeNo':'T2',"
               "'amountCents':100,'points':10,'qrCode':'***','orderString':'***','payUrl':'***'}",
               {"q-sig", "o-sig", "p-sig"}},
        Logged{"precreate", "AlipayPrecreateOrderInfo",
               "{'qrCode':'qr-sig','outTradeNo':'T3','amountCents':600,'points':60}",
               "{'__className__':'AlipayPrecreateOrderInfo','qrCode':'***','outTradeNo':'T3','amountCents':600,"
               "'points':60}",
               {"qr-sig"}},
        Logged{"wap", "AlipayWapPayInfo", "{'payUrl':'https://m.alipay/?sign=w-sig','outTradeNo':'T4','amountCents':1,'points':1}",
               "{'__className__':'AlipayWapPayInfo','payUrl':'***','outTradeNo':'T4','amountCents':1,'points':1}",
               {"w-sig"}},
        Logged{"appOrder", "RechargeOrderInfo", "{'orderString':'sign=a-sig','outTradeNo':'T5','amountCents':1,'points':1}",
               "{'__className__':'RechargeOrderInfo','orderString':'***','outTradeNo':'T5','amountCents':1,'points':1}",
               {"a-sig"}}),
    RowName());

INSTANTIATE_TEST_SUITE_P(
    Payloads, RecordsBulkAndPaymentLog,
    ::testing::Values(
        Logged{"docxRequest", "DocImportPreviewRequest",
               "{'dryRun':true,'runOracleCompare':false,'docxBytesBase64':'" + kBase64 + "','fileName':'卷一.docx'}",
               "{'__className__':'DocImportPreviewRequest','dryRun':true,'runOracleCompare':false,"
               "'docxBytesBase64':'(4098 characters)','fileName':'卷一.docx'}",
               {kBase64}},
        Logged{"exportItem", "AdminSpectrumExportItem",
               "{'spectrumId':9,'fileName':'x.json','exportedAt':0,'success':true,'jsonPayload':'" + kPayload + "'}",
               "{'__className__':'AdminSpectrumExportItem','spectrumId':9,'fileName':'x.json',"
               "'exportedAt':'1970-01-01T00:00:00.000Z','success':true,'jsonPayload':'(26 characters)'}",
               {"problemContents"}},
        // Inside a batch the items are masked all the same.
        Logged{"exportBatch", "AdminSpectrumExportBatchResponse",
               "{'meta':{'requestedBy':'$1','requestedSpectrumIds':[9],'options':{},'exportedAt':0,'successCount':1,"
               "'failureCount':0},'items':[{'spectrumId':9,'fileName':'x.json','exportedAt':0,'success':true,"
               "'jsonPayload':'" + kPayload + "'}],'failures':[]}",
               "{'__className__':'AdminSpectrumExportBatchResponse','meta':{'__className__':'AdminSpectrumExportMeta',"
               "'requestedBy':'$1','requestedSpectrumIds':[9],'options':{'__className__':'AdminSpectrumExportOptions',"
               "'includeProblemContents':true,'includeProductInfo':true,'includeAuthorInfo':true,"
               "'includeModeration':true},'exportedAt':'1970-01-01T00:00:00.000Z','successCount':1,'failureCount':0},"
               "'items':[{'__className__':'AdminSpectrumExportItem','spectrumId':9,'fileName':'x.json',"
               "'exportedAt':'1970-01-01T00:00:00.000Z','success':true,'jsonPayload':'(26 characters)'}],"
               "'failures':[]}",
               {"problemContents"}},
        // Without a payload there is nothing to measure.
        Logged{"exportItemFailed", "AdminSpectrumExportItem",
               "{'spectrumId':9,'fileName':'x.json','exportedAt':0,'success':false,'errorMessage':'没有权限'}",
               "{'__className__':'AdminSpectrumExportItem','spectrumId':9,'fileName':'x.json',"
               "'exportedAt':'1970-01-01T00:00:00.000Z','success':false,'errorMessage':'没有权限'}",
               {}}),
    RowName());

}  // namespace
}  // namespace records_test
