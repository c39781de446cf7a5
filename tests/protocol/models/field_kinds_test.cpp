// Every field kind of the record contract, read and written through real
// records: what each accepts, how it is written back, and each failure with
// its text.
#include "records_test.h"

#include <gmock/gmock.h>

namespace records_test {
namespace {

struct Rewrite {
    const char* name;
    const char* record;
    const char* input;
    const char* output;
};

void PrintTo(const Rewrite& row, std::ostream* out) { *out << row.name; }

class RecordsFieldKinds : public RecordsTest, public ::testing::WithParamInterface<Rewrite> {};

TEST_P(RecordsFieldKinds, ReadsAndWritesBack) {
    const Rewrite& row = GetParam();
    EXPECT_EQ(rewrite(row.record, q(row.input)), q(row.output)) << row.input;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordsFieldKinds,
    ::testing::Values(
        // Integers and reals: an integer field keeps integers; a real field
        // takes any number and writes a whole one as a real.
        Rewrite{"integer", "EditLockProbeEvent", "{'spectrumId':-7,'probeId':'p'}",
                "{'__className__':'EditLockProbeEvent','spectrumId':-7,'probeId':'p'}"},
        Rewrite{"realFromInteger", "LearningSpectrum", "{'authUserId':'$1','spectrumId':1,'userMemoryFactor':2}",
                "{'__className__':'LearningSpectrum','authUserId':'$1','spectrumId':1,'userMemoryFactor':2.0}"},
        Rewrite{"realSmall", "LearningSpectrum", "{'authUserId':'$1','spectrumId':1,'userMemoryFactor':1e-7}",
                "{'__className__':'LearningSpectrum','authUserId':'$1','spectrumId':1,'userMemoryFactor':1e-7}"},
        Rewrite{"realLarge", "LearningSpectrum", "{'authUserId':'$1','spectrumId':1,'userMemoryFactor':1E21}",
                "{'__className__':'LearningSpectrum','authUserId':'$1','spectrumId':1,'userMemoryFactor':1e+21}"},
        // Truth values also read 1 and 0.
        Rewrite{"truthOne", "ConfirmUploadResult", "{'success':1}", "{'__className__':'ConfirmUploadResult','success':true}"},
        Rewrite{"truthZero", "ConfirmUploadResult", "{'success':0}", "{'__className__':'ConfirmUploadResult','success':false}"},
        // Timestamps: epoch milliseconds, offsets converted to UTC, six digits
        // only for microseconds, signed six-digit years outside 0..9999, and
        // a text without a zone in local time (the tests run in UTC).
        Rewrite{"timeFromEpochMs", "LectureBookmark", "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':0}",
                "{'__className__':'LectureBookmark','authorId':'$1','spectrumId':1,'nodeId':'$2',"
                "'updatedAt':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"timeWithOffset", "LectureBookmark",
                "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':'2026-05-01T08:30:00+08:00'}",
                "{'__className__':'LectureBookmark','authorId':'$1','spectrumId':1,'nodeId':'$2',"
                "'updatedAt':'2026-05-01T00:30:00.000Z'}"},
        Rewrite{"timeMicros", "LectureBookmark",
                "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':'2026-05-01T08:30:00.123456Z'}",
                "{'__className__':'LectureBookmark','authorId':'$1','spectrumId':1,'nodeId':'$2',"
                "'updatedAt':'2026-05-01T08:30:00.123456Z'}"},
        Rewrite{"timeYear10000", "LectureBookmark", "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':253402300800000}",
                "{'__className__':'LectureBookmark','authorId':'$1','spectrumId':1,'nodeId':'$2',"
                "'updatedAt':'+010000-01-01T00:00:00.000Z'}"},
        Rewrite{"timeWithoutZone", "LectureBookmark", "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':'2026-05-01T08:30:00'}",
                "{'__className__':'LectureBookmark','authorId':'$1','spectrumId':1,'nodeId':'$2',"
                "'updatedAt':'2026-05-01T08:30:00.000Z'}"},
        // UUIDs are written in lower case; the nil and max UUIDs pass.
        Rewrite{"uuidUpperCase", "ProblemIdLink", "{'tempId':'t','problemId':'ABCDEF01-2345-4789-AB01-23456789ABCD'}",
                "{'__className__':'ProblemIdLink','tempId':'t','problemId':'abcdef01-2345-4789-ab01-23456789abcd'}"},
        Rewrite{"uuidNil", "ProblemIdLink", "{'tempId':'t','problemId':'00000000-0000-0000-0000-000000000000'}",
                "{'__className__':'ProblemIdLink','tempId':'t','problemId':'00000000-0000-0000-0000-000000000000'}"},
        Rewrite{"uuidMax", "ProblemIdLink", "{'tempId':'t','problemId':'FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF'}",
                "{'__className__':'ProblemIdLink','tempId':'t','problemId':'ffffffff-ffff-ffff-ffff-ffffffffffff'}"},
        // Lists keep their order; an empty list is written as [].
        Rewrite{"listOrder", "MergeEditSpectrumsRequest",
                "{'sourceSpectrumIds':[3,1,2],'newName':'n','newDescription':'','layout':'flattenRoots'}",
                "{'__className__':'MergeEditSpectrumsRequest','sourceSpectrumIds':[3,1,2],'newName':'n',"
                "'newDescription':'','layout':'flattenRoots'}"},
        Rewrite{"listEmpty", "SyncDiffSummary", "{'addedNodeIds':[],'removedNodeIds':['$2','$1'],'editedNodeIds':[]}",
                "{'__className__':'SyncDiffSummary','addedNodeIds':[],'removedNodeIds':['$2','$1'],"
                "'editedNodeIds':[]}"},
        // Maps keep the order in which they were read.
        Rewrite{"mapOrder", "CosUploadConfig",
                "{'uploadUrl':'u','headers':{'x-b':'2','content-type':'image/png'},'method':'PUT','expires':60}",
                "{'__className__':'CosUploadConfig','uploadUrl':'u','headers':{'x-b':'2','content-type':'image/png'},"
                "'method':'PUT','expires':60}"},
        // Fallback enums read any other name, the empty one included.
        Rewrite{"fallbackUnknown", "SolutionSegmentEdge", "{'fromSegmentId':'$1','toSegmentId':'$2','edgeType':'sideways'}",
                "{'__className__':'SolutionSegmentEdge','fromSegmentId':'$1','toSegmentId':'$2','edgeType':'next'}"},
        Rewrite{"fallbackEmpty", "SolutionEvidenceStage", "{'relation':'','evidences':[]}",
                "{'__className__':'SolutionEvidenceStage','relation':'all','evidences':[]}"},
        // Missing and null read the same; unknown keys and the record's own
        // class name are not read.
        Rewrite{"nullIsMissing", "ConfirmUploadResult", "{'fee':null,'success':true,'requiredPoints':null,'extra':{'deep':[1]}}",
                "{'__className__':'ConfirmUploadResult','success':true}"},
        Rewrite{"ownClassName", "ConfirmUploadResult", "{'__className__':'ConfirmUploadResult','success':true,'fee':3}",
                "{'__className__':'ConfirmUploadResult','success':true,'fee':3}"}),
    RowName());

struct Refusal {
    const char* name;
    const char* record;
    const char* input;
    const char* failure;  // "<kind>: <message>", as written; a kind alone checks only the kind
};

void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

class RecordsFieldKindFailures : public RecordsTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RecordsFieldKindFailures, FailWithTheContractsError) {
    const Refusal& row = GetParam();
    const std::string failure = failureOf([&] { (void)decodeNamed(row.record, q(row.input)); });
    const std::string expected = row.failure;
    if (expected.back() == ':')
        EXPECT_THAT(failure, ::testing::StartsWith(expected)) << row.input;
    else
        EXPECT_EQ(failure, expected) << row.input;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordsFieldKindFailures,
    ::testing::Values(
        Refusal{"integerFromReal", "EditLockProbeEvent", "{'spectrumId':5.0,'probeId':'p'}",
                "TypeError: type 'double' is not a subtype of type 'int' in \"spectrumId\" of EditLockProbeEvent"},
        Refusal{"integerBeyond64Bits", "EditLockProbeEvent", "{'spectrumId':9223372036854775808,'probeId':'p'}",
                "TypeError: The integer 9223372036854775808 does not fit in a 64-bit int in \"spectrumId\" of "
                "EditLockProbeEvent"},
        Refusal{"textFromNumber", "EditLockProbeEvent", "{'spectrumId':1,'probeId':5}",
                "TypeError: type 'int' is not a subtype of type 'String' in \"probeId\" of EditLockProbeEvent"},
        Refusal{"requiredMissing", "EditLockProbeEvent", "{'spectrumId':1}",
                "TypeError: type 'Null' is not a subtype of type 'String' in \"probeId\" of EditLockProbeEvent"},
        Refusal{"requiredNull", "EditLockProbeEvent", "{'spectrumId':1,'probeId':null}",
                "TypeError: type 'Null' is not a subtype of type 'String' in \"probeId\" of EditLockProbeEvent"},
        Refusal{"realFromText", "LearningSpectrum", "{'authUserId':'$1','spectrumId':1,'userMemoryFactor':'2'}", "TypeError:"},
        Refusal{"truthTwo", "ConfirmUploadResult", "{'success':2}",
                "DeserializationTypeNotFoundException: Expected int to be 0 or 1, but got 2"},
        Refusal{"truthMinusOne", "ConfirmUploadResult", "{'success':-1}",
                "DeserializationTypeNotFoundException: Expected int to be 0 or 1, but got -1"},
        Refusal{"truthFromText", "ConfirmUploadResult", "{'success':'true'}",
                "DeserializationTypeNotFoundException: No deserialization found for type String"},
        Refusal{"timeOutOfRange", "LectureBookmark", "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':8640000000000001}",
                "RangeError:"},
        Refusal{"timeUnparsable", "LectureBookmark", "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':'yesterday'}",
                "FormatException:"},
        Refusal{"uuidWithoutHyphens", "ProblemIdLink", "{'tempId':'t','problemId':'abcdef0123454789ab0123456789abcd'}",
                "FormatException: The provided UUID is invalid."},
        Refusal{"uuidBadVariant", "ProblemIdLink", "{'tempId':'t','problemId':'abcdef01-2345-4789-cb01-23456789abcd'}",
                "FormatException:"},
        Refusal{"uuidBadVersion", "ProblemIdLink", "{'tempId':'t','problemId':'abcdef01-2345-9789-ab01-23456789abcd'}",
                "FormatException: The provided UUID is invalid."},
        Refusal{"uuidFromNumber", "ProblemIdLink", "{'tempId':'t','problemId':7}", "TypeError:"},
        Refusal{"strictEnumUnknown", "MergeEditSpectrumsRequest",
                "{'sourceSpectrumIds':[],'newName':'n','newDescription':'','layout':'grid'}",
                "ArgumentError: Value \"grid\" cannot be converted to \"SpectrumMergeLayout\""},
        Refusal{"strictEnumEmpty", "MergeEditSpectrumsRequest", "{'sourceSpectrumIds':[],'newName':'n','newDescription':'','layout':''}",
                "ArgumentError: Value \"\" cannot be converted to \"SpectrumMergeLayout\""},
        Refusal{"listFromObject", "MergeEditSpectrumsRequest",
                "{'sourceSpectrumIds':{},'newName':'n','newDescription':'','layout':'flattenRoots'}", "TypeError:"},
        Refusal{"listNullElement", "MergeEditSpectrumsRequest",
                "{'sourceSpectrumIds':[1,null],'newName':'n','newDescription':'','layout':'flattenRoots'}",
                "TypeError:"},
        // A fallback enum still needs a text, and a required one a value.
        Refusal{"fallbackEnumFromNumber", "SolutionSegmentEdge", "{'fromSegmentId':'$1','toSegmentId':'$2','edgeType':3}", "TypeError:"},
        Refusal{"fallbackEnumMissing", "SolutionSegmentEdge", "{'fromSegmentId':'$1','toSegmentId':'$2'}", "TypeError:"},
        Refusal{"mapValueKind", "CosUploadConfig", "{'uploadUrl':'u','headers':{'a':1},'method':'PUT','expires':60}", "TypeError:"},
        Refusal{"mapFromArray", "CosUploadConfig", "{'uploadUrl':'u','headers':[],'method':'PUT','expires':60}", "TypeError:"},
        Refusal{"recordFromArray", "ConfirmUploadResult", "[true]", "TypeError:"}),
    RowName());

}  // namespace
}  // namespace records_test
