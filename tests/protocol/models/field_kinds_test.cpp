// Every field kind of the record contract, read and written through real
// records: what each accepts, how it is written back, and each failure with
// its text.
#include "records_test.h"

namespace records_test {
namespace {

// Takes its cases from the RewriteRow table below, so each row runs as a test of its own and a
// failing row does not stop the rest. A gtest fixture has one parameter type, which is why the
// refusals further down have a fixture of their own.
class RecordsFieldKinds : public RecordsTest, public ::testing::WithParamInterface<RewriteRow> {};

// A row holds its label, the class name of the record, the text to read and the text written back.
// Most inputs leave out the class name, yet it comes first in each expected text: it may be
// missing when a record is read and is added when the record is written.
TEST_P(RecordsFieldKinds, ReadsAndWritesBack) {
    // The written text is often not the input again, so a new row needs its last text in the
    // writer's form. A factor of 2 comes back as 2.0, a success of 1 as true, and a time given as
    // 0 as a UTC text with three decimals. An edge type of sideways comes back as next, so the
    // unknown name is lost after one round.
    expectRewrite(GetParam());
}

// Values are picked so that a wrong rule shows. 253402300800000 is the first millisecond of year
// 10000, where the signed six-digit form starts. 08:30 at +08:00 becomes 00:30 UTC. The text
// without a zone keeps 08:30 only because local time is UTC; on a machine at +08:00 that row would
// fail. The list 3, 1, 2 and the headers with x-b before content-type would change places if
// anything sorted them. In fallbackEmpty the empty evidences list is written as [], while the
// childStages key that was not given stays out, so empty and missing remain distinct.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordsFieldKinds,
    ::testing::Values(
        // Integers and reals: an integer field keeps integers; a real field
        // takes any number and writes a whole one as a real.
        RewriteRow{"integer", "EditLockProbeEvent", "{'spectrumId':-7,'probeId':'p'}",
                "{'__className__':'EditLockProbeEvent','spectrumId':-7,'probeId':'p'}"},
        RewriteRow{"realFromInteger", "LearningSpectrum", "{'authUserId':'$1','spectrumId':1,'userMemoryFactor':2}",
                "{'__className__':'LearningSpectrum','authUserId':'$1','spectrumId':1,'userMemoryFactor':2.0}"},
        RewriteRow{"realSmall", "LearningSpectrum", "{'authUserId':'$1','spectrumId':1,'userMemoryFactor':1e-7}",
                "{'__className__':'LearningSpectrum','authUserId':'$1','spectrumId':1,'userMemoryFactor':1e-7}"},
        RewriteRow{"realLarge", "LearningSpectrum", "{'authUserId':'$1','spectrumId':1,'userMemoryFactor':1E21}",
                "{'__className__':'LearningSpectrum','authUserId':'$1','spectrumId':1,'userMemoryFactor':1e+21}"},
        // Truth values also read 1 and 0.
        RewriteRow{"truthOne", "ConfirmUploadResult", "{'success':1}", "{'__className__':'ConfirmUploadResult','success':true}"},
        RewriteRow{"truthZero", "ConfirmUploadResult", "{'success':0}", "{'__className__':'ConfirmUploadResult','success':false}"},
        // Timestamps: epoch milliseconds, offsets converted to UTC, six digits
        // only for microseconds, signed six-digit years outside 0..9999, and
        // a text without a zone in local time (the tests run in UTC).
        RewriteRow{"timeFromEpochMs", "LectureBookmark", "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':0}",
                "{'__className__':'LectureBookmark','authorId':'$1','spectrumId':1,'nodeId':'$2',"
                "'updatedAt':'1970-01-01T00:00:00.000Z'}"},
        RewriteRow{"timeWithOffset", "LectureBookmark",
                "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':'2026-05-01T08:30:00+08:00'}",
                "{'__className__':'LectureBookmark','authorId':'$1','spectrumId':1,'nodeId':'$2',"
                "'updatedAt':'2026-05-01T00:30:00.000Z'}"},
        RewriteRow{"timeMicros", "LectureBookmark",
                "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':'2026-05-01T08:30:00.123456Z'}",
                "{'__className__':'LectureBookmark','authorId':'$1','spectrumId':1,'nodeId':'$2',"
                "'updatedAt':'2026-05-01T08:30:00.123456Z'}"},
        RewriteRow{"timeYear10000", "LectureBookmark", "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':253402300800000}",
                "{'__className__':'LectureBookmark','authorId':'$1','spectrumId':1,'nodeId':'$2',"
                "'updatedAt':'+010000-01-01T00:00:00.000Z'}"},
        RewriteRow{"timeWithoutZone", "LectureBookmark", "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':'2026-05-01T08:30:00'}",
                "{'__className__':'LectureBookmark','authorId':'$1','spectrumId':1,'nodeId':'$2',"
                "'updatedAt':'2026-05-01T08:30:00.000Z'}"},
        // UUIDs are written in lower case; the nil and max UUIDs pass.
        RewriteRow{"uuidUpperCase", "ProblemIdLink", "{'tempId':'t','problemId':'ABCDEF01-2345-4789-AB01-23456789ABCD'}",
                "{'__className__':'ProblemIdLink','tempId':'t','problemId':'abcdef01-2345-4789-ab01-23456789abcd'}"},
        RewriteRow{"uuidNil", "ProblemIdLink", "{'tempId':'t','problemId':'00000000-0000-0000-0000-000000000000'}",
                "{'__className__':'ProblemIdLink','tempId':'t','problemId':'00000000-0000-0000-0000-000000000000'}"},
        RewriteRow{"uuidMax", "ProblemIdLink", "{'tempId':'t','problemId':'FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF'}",
                "{'__className__':'ProblemIdLink','tempId':'t','problemId':'ffffffff-ffff-ffff-ffff-ffffffffffff'}"},
        // Lists keep their order; an empty list is written as [].
        RewriteRow{"listOrder", "MergeEditSpectrumsRequest",
                "{'sourceSpectrumIds':[3,1,2],'newName':'n','newDescription':'','layout':'flattenRoots'}",
                "{'__className__':'MergeEditSpectrumsRequest','sourceSpectrumIds':[3,1,2],'newName':'n',"
                "'newDescription':'','layout':'flattenRoots'}"},
        RewriteRow{"listEmpty", "SyncDiffSummary", "{'addedNodeIds':[],'removedNodeIds':['$2','$1'],'editedNodeIds':[]}",
                "{'__className__':'SyncDiffSummary','addedNodeIds':[],'removedNodeIds':['$2','$1'],"
                "'editedNodeIds':[]}"},
        // Maps keep the order in which they were read.
        RewriteRow{"mapOrder", "CosUploadConfig",
                "{'uploadUrl':'u','headers':{'x-b':'2','content-type':'image/png'},'method':'PUT','expires':60}",
                "{'__className__':'CosUploadConfig','uploadUrl':'u','headers':{'x-b':'2','content-type':'image/png'},"
                "'method':'PUT','expires':60}"},
        // Fallback enums read any other name, the empty one included.
        RewriteRow{"fallbackUnknown", "SolutionSegmentEdge", "{'fromSegmentId':'$1','toSegmentId':'$2','edgeType':'sideways'}",
                "{'__className__':'SolutionSegmentEdge','fromSegmentId':'$1','toSegmentId':'$2','edgeType':'next'}"},
        RewriteRow{"fallbackEmpty", "SolutionEvidenceStage", "{'relation':'','evidences':[]}",
                "{'__className__':'SolutionEvidenceStage','relation':'all','evidences':[]}"},
        // Missing and null read the same; unknown keys and the record's own
        // class name are not read.
        RewriteRow{"nullIsMissing", "ConfirmUploadResult", "{'fee':null,'success':true,'requiredPoints':null,'extra':{'deep':[1]}}",
                "{'__className__':'ConfirmUploadResult','success':true}"},
        RewriteRow{"ownClassName", "ConfirmUploadResult", "{'__className__':'ConfirmUploadResult','success':true,'fee':3}",
                "{'__className__':'ConfirmUploadResult','success':true,'fee':3}"}),
    RowName());

// Counterpart of the fixture above for input that must not decode. Keeping the two tables apart
// means that a value which moves from refused to accepted has to move to the other table and gain
// an expected text there.
class RecordsFieldKindFailures : public RecordsTest, public ::testing::WithParamInterface<RefusalRow> {};

// The last entry of a row is the expected error, starting with its kind. Where it ends right after
// the colon, as in "TypeError:", the row fixes only the kind; where it goes on, it also fixes the
// message, such as the field and record named in the integer rows.
TEST_P(RecordsFieldKindFailures, FailWithTheContractsError) {
    // The kind of error is part of what is checked, and it does not follow from the kind of input
    // alone. A text in a truth field gives DeserializationTypeNotFoundException, a text in a real
    // field TypeError, an unknown name in a strict enum ArgumentError, and a malformed UUID
    // FormatException.
    expectRefusal(GetParam());
}

// Several rows sit just past a limit. 9223372036854775808 is 2 to the 63rd, one more than a signed
// 64-bit integer holds, and 8640000000000001 is one millisecond more than 100 million days. 5.0 is
// refused although it is whole, because an integer field does not convert reals. The bad UUIDs
// differ from the accepted one by a single digit, apart from case: 9 where the version stands, or
// c where the variant needs 8, 9, a or b. requiredMissing and requiredNull expect the same
// message, since a missing key is read as null.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordsFieldKindFailures,
    ::testing::Values(
        RefusalRow{"integerFromReal", "EditLockProbeEvent", "{'spectrumId':5.0,'probeId':'p'}",
                "TypeError: type 'double' is not a subtype of type 'int' in \"spectrumId\" of EditLockProbeEvent"},
        RefusalRow{"integerBeyond64Bits", "EditLockProbeEvent", "{'spectrumId':9223372036854775808,'probeId':'p'}",
                "TypeError: The integer 9223372036854775808 does not fit in a 64-bit int in \"spectrumId\" of "
                "EditLockProbeEvent"},
        RefusalRow{"textFromNumber", "EditLockProbeEvent", "{'spectrumId':1,'probeId':5}",
                "TypeError: type 'int' is not a subtype of type 'String' in \"probeId\" of EditLockProbeEvent"},
        RefusalRow{"requiredMissing", "EditLockProbeEvent", "{'spectrumId':1}",
                "TypeError: type 'Null' is not a subtype of type 'String' in \"probeId\" of EditLockProbeEvent"},
        RefusalRow{"requiredNull", "EditLockProbeEvent", "{'spectrumId':1,'probeId':null}",
                "TypeError: type 'Null' is not a subtype of type 'String' in \"probeId\" of EditLockProbeEvent"},
        RefusalRow{"realFromText", "LearningSpectrum", "{'authUserId':'$1','spectrumId':1,'userMemoryFactor':'2'}", "TypeError:"},
        RefusalRow{"truthTwo", "ConfirmUploadResult", "{'success':2}",
                "DeserializationTypeNotFoundException: Expected int to be 0 or 1, but got 2"},
        RefusalRow{"truthMinusOne", "ConfirmUploadResult", "{'success':-1}",
                "DeserializationTypeNotFoundException: Expected int to be 0 or 1, but got -1"},
        RefusalRow{"truthFromText", "ConfirmUploadResult", "{'success':'true'}",
                "DeserializationTypeNotFoundException: No deserialization found for type String"},
        RefusalRow{"timeOutOfRange", "LectureBookmark", "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':8640000000000001}",
                "RangeError:"},
        RefusalRow{"timeUnparsable", "LectureBookmark", "{'authorId':'$1','spectrumId':1,'nodeId':'$2','updatedAt':'yesterday'}",
                "FormatException:"},
        RefusalRow{"uuidWithoutHyphens", "ProblemIdLink", "{'tempId':'t','problemId':'abcdef0123454789ab0123456789abcd'}",
                "FormatException: The provided UUID is invalid."},
        RefusalRow{"uuidBadVariant", "ProblemIdLink", "{'tempId':'t','problemId':'abcdef01-2345-4789-cb01-23456789abcd'}",
                "FormatException:"},
        RefusalRow{"uuidBadVersion", "ProblemIdLink", "{'tempId':'t','problemId':'abcdef01-2345-9789-ab01-23456789abcd'}",
                "FormatException: The provided UUID is invalid."},
        RefusalRow{"uuidFromNumber", "ProblemIdLink", "{'tempId':'t','problemId':7}", "TypeError:"},
        RefusalRow{"strictEnumUnknown", "MergeEditSpectrumsRequest",
                "{'sourceSpectrumIds':[],'newName':'n','newDescription':'','layout':'grid'}",
                "ArgumentError: Value \"grid\" cannot be converted to \"SpectrumMergeLayout\""},
        RefusalRow{"strictEnumEmpty", "MergeEditSpectrumsRequest", "{'sourceSpectrumIds':[],'newName':'n','newDescription':'','layout':''}",
                "ArgumentError: Value \"\" cannot be converted to \"SpectrumMergeLayout\""},
        RefusalRow{"listFromObject", "MergeEditSpectrumsRequest",
                "{'sourceSpectrumIds':{},'newName':'n','newDescription':'','layout':'flattenRoots'}", "TypeError:"},
        RefusalRow{"listNullElement", "MergeEditSpectrumsRequest",
                "{'sourceSpectrumIds':[1,null],'newName':'n','newDescription':'','layout':'flattenRoots'}",
                "TypeError:"},
        // A fallback enum still needs a text, and a required one a value.
        RefusalRow{"fallbackEnumFromNumber", "SolutionSegmentEdge", "{'fromSegmentId':'$1','toSegmentId':'$2','edgeType':3}", "TypeError:"},
        RefusalRow{"fallbackEnumMissing", "SolutionSegmentEdge", "{'fromSegmentId':'$1','toSegmentId':'$2'}", "TypeError:"},
        RefusalRow{"mapValueKind", "CosUploadConfig", "{'uploadUrl':'u','headers':{'a':1},'method':'PUT','expires':60}", "TypeError:"},
        RefusalRow{"mapFromArray", "CosUploadConfig", "{'uploadUrl':'u','headers':[],'method':'PUT','expires':60}", "TypeError:"},
        RefusalRow{"recordFromArray", "ConfirmUploadResult", "[true]", "TypeError:"}),
    RowName());

}  // namespace
}  // namespace records_test
