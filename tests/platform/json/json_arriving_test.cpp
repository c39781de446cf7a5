#include "platform/json/arriving_text.h"
#include "platform/json/json.h"
#include "platform/json/json_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using platform::json::ArrivingText;
using platform::json::JsonScanner;
using platform::json::TextNotArrived;

// A text that comes in `step` bytes at each wait, and stops arriving after
// `stopAt` bytes when that is set: every place a value can be cut gets
// reached by one step size or another.
class SteppedText final : public ArrivingText {
public:
    SteppedText(std::string text, std::size_t step, std::size_t stopAt = std::string::npos)
        : text_(std::move(text)), step_(step), stopAt_(stopAt) {}
    [[nodiscard]] const char* data() const override { return text_.data(); }
    [[nodiscard]] std::size_t awaitMore(std::size_t have) override {
        if (have >= stopAt_) throw TextNotArrived(QStringLiteral("cut"));
        return std::min({have + step_, text_.size(), stopAt_});
    }
    [[nodiscard]] std::string_view whole() override { return text_; }

private:
    std::string text_;
    std::size_t step_;
    std::size_t stopAt_;
};

// What a read of the whole text gives: the value written back, or the
// failure's message (offset and reason).
template <class Scanner>
std::string outcome(Scanner&& in) {
    try {
        const auto value = in.value();
        in.finish();
        return "value " + value.dump();
    } catch (const platform::Failure& failure) {
        return "failure " + failure.message().toStdString();
    }
}

TEST(ArrivingJson, ReadsEveryTextAsTheWholeTextReadsWhereverItIsCut) {
    const std::string texts[] = {
        "\xEF\xBB\xBF{\"a\":[1,-2,3.5e-3,0,-0.25,12345678901234567890],\"b\":{\"c\":null}}  \n",
        R"(["plain text longer than eight bytes","esc\n\t\"\\\/","\u00e9\u4e2d","\ud83d\ude00","\ud83d x"])",
        "[\"中文字符和😀表情\",true,false,null,{}, [] ]",
        "  42  ",
        R"({"key":"value","key":"again"})",
        // Failures, each at its own offset.
        "[1,2", "{\"a\":", "\"open string", "[tru]", "[1,]", "01", "1 2", "\"bad \xC3( utf-8\"",
        "\"control \x01 char\"", "[1.]", "[1e]", "\"\\u12\"", "\"\\x\"", "[\"\xE4\xB8\"]", "",
    };
    for (const auto& text : texts) {
        const std::string whole = outcome(JsonScanner(std::string_view(text)));
        for (const std::size_t step : {1, 2, 3, 7}) {
            SCOPED_TRACE(text + " in steps of " + std::to_string(step));
            SteppedText arriving(text, step);
            EXPECT_EQ(outcome(JsonScanner(arriving)), whole);
        }
    }
}

TEST(ArrivingJson, ATextThatStopsArrivingStopsTheReaderWhereverItWas) {
    const std::string text = R"({"name":"题谱","nodes":[1,2,3],"done":true})";
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        SCOPED_TRACE(cut);
        SteppedText arriving(text, 5, cut);
        EXPECT_THROW((void)JsonScanner(arriving).value(), TextNotArrived);
    }
}

}  // namespace
