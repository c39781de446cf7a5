#!/usr/bin/env python3
"""What the schemas as a whole must hold to: the collection kinds that their
fields use stay within the protocol's sets (a mistyped schema line shows up
here), the fixture of minimal records matches the schemas, and the
generator refuses a bad class-name table or a misplaced length-only flag.

    schema_tables_test.py            run the tests
    schema_tables_test.py --write    rewrite fixtures/minimal_records.json
"""

import json
import subprocess
import sys
import tempfile
import textwrap
import tomllib
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
GENERATOR = ROOT / "tools" / "gen_records.py"
SCHEMAS = sorted((ROOT / "src" / "protocol" / "models" / "schema").glob("*.toml"))
MINIMAL = Path(__file__).resolve().parent / "fixtures" / "minimal_records.json"

# The protocol's element types of lists (74), of nullable lists (30), and
# its map value kinds, in schema words.
LIST_ELEMENTS = set("""
string int uuid
AdminAiDebugDiagnostic AdminDemoSpectrumFixtureInfo AdminSpectrumExportFailure AdminSpectrumExportItem
AdminSpectrumNodeSummary AiRootCauseBrief AppNotification AuthorInviteCode AuthorReaderAccessSlot
AuthorSpectrumIndexItem AuthorViewer BalanceTransaction ChildOption ConsumptionByType Contact CosIndex CrashIssue
CrashIssueNote CrashLog DemoDeployMode DocImportNeedsReviewItem DrillDownEdgeCount EditSpectrum
FeedbackAdminOpsAction FeedbackAuditEvent FeedbackCase FeedbackFeishuOutbox FeedbackMessage FeedbackTagType
FeishuMessageLink FriendRequest HelpTopicAdminDetail HelpTopicLink HelpTopicLinkUpsertRequest HelpTopicPublicConfig
HelpTopicPublicLink InviteRecordItem LearningSpectrum LearningStatus PendingCosUpload Problem ProblemContent
ProblemContentNodeRef ProblemIdLink PublishModerationViolation ReviewDemoSeedExistingMatch ReviewStackItem ServerNode
SolutionEvidenceItem SolutionEvidenceStage SolutionFlow SolutionFlowNodeRef SolutionMatchClaim SolutionProposition
SolutionSegment SolutionSegmentEdge SpectrumAccessRequest SpectrumActivitySummary SpectrumDirtyDataIssue
SpectrumNodeReviewAggRow SpectrumProblemAccess SpectrumProduct SpectrumProductSearchResult SpectrumSeatSummary
SpectrumStudentSummary TriageRecord UgcContentReport UserTodoType ViewerProblemMeta ViewerSpectrumAccess
ViolationMarker
""".split())
NULLABLE_LIST_ELEMENTS = set("""
string uuid
AiRootCauseBrief AuthorInviteCode AuthorReaderAccessSlot AuthorViewer Contact CosIndex CrashIssueNote
DocImportNeedsReviewItem FeedbackAuditEvent FeedbackFeishuOutbox FeedbackMessage FeishuMessageLink FriendRequest
HelpTopicLink LearningSpectrum LearningStatus PublishModerationViolation ServerNode SolutionEvidenceStage SolutionFlow
SolutionProposition SpectrumAccessRequest SpectrumDirtyDataIssue SpectrumProblemAccess SpectrumProduct TriageRecord
ViewerSpectrumAccess ViolationMarker
""".split())
MAP_VALUES = {"bool", "string", "int"}  # and any value, which no schema word names


def load():
    return [tomllib.loads(path.read_text(encoding="utf-8")) for path in SCHEMAS]


def fields():
    for data in load():
        for record in data.get("record", []):
            for field in record.get("fields", []):
                yield record["name"], field


def collection_kinds():
    """(form, element) for every list and map a field or a record's forms use."""
    used = set()
    for _, field in fields():
        kind = field["kind"]
        optional = kind.endswith("?")
        kind = kind.removesuffix("?")
        for form in ("list", "map"):
            if kind.startswith(form + "<"):
                element = kind[len(form) + 1:-1]
                used.add((form, element))
                if form == "list" and optional:
                    used.add(("nullable_list", element))
    for data in load():
        for entry in [*data.get("record", []), *data.get("enum", [])]:
            for form in entry.get("forms", []):
                used.add(("list", entry["name"]))
                if form == "optional_list":
                    used.add(("nullable_list", entry["name"]))
    return used


def minimal_records():
    """Each record with its required fields only, each at its least value;
    the record tests read and write every one of them."""
    data = load()
    records = {r["name"]: r for d in data for r in d.get("record", [])}
    enums = {e["name"]: e for d in data for e in d.get("enum", [])}
    base = {"int": 0, "double": 0.5, "string": "", "bool": False, "timestamp": "1970-01-01T00:00:00.000Z",
            "uuid": "00000000-0000-0000-0000-000000000000"}

    def value(kind):
        if kind.startswith("list<"):
            return []
        if kind.startswith("map<"):
            return {}
        if kind in base:
            return base[kind]
        if kind in enums:
            return enums[kind]["members"][0]
        if kind in records:
            return minimal(kind)
        raise AssertionError(f"no least value for a required {kind}")

    def minimal(name):
        out = {"__className__": name}
        for field in records[name].get("fields", []):
            if not field["kind"].endswith("?") and "default" not in field:
                out[field["key"]] = value(field["kind"])
        return out

    return {name: minimal(name) for name in sorted(records) if not records[name].get("prefix")}


def run(*args):
    return subprocess.run([sys.executable, str(GENERATOR), *map(str, args)], capture_output=True, text=True)


class CollectionKinds(unittest.TestCase):
    def test_list_elements_nullable_lists_and_map_values_are_the_protocols(self):
        used = collection_kinds()
        lists = {e for form, e in used if form == "list"}
        nullable = {e for form, e in used if form == "nullable_list"}
        maps = {e for form, e in used if form == "map"}
        self.assertEqual(lists - LIST_ELEMENTS, set(), "list element types outside the protocol's 74")
        self.assertEqual(nullable - NULLABLE_LIST_ELEMENTS, set(), "nullable list types outside the protocol's 30")
        self.assertEqual(maps - MAP_VALUES, set(), "map kinds outside the protocol's")

    def test_every_list_form_of_the_protocol_is_registered(self):
        # The built-in text, integer and UUID lists are the wire layer's.
        used = collection_kinds()
        self.assertEqual(LIST_ELEMENTS - {"string", "int", "uuid"} - {e for form, e in used if form == "list"}, set())
        self.assertEqual(NULLABLE_LIST_ELEMENTS - {"string", "uuid"} - {e for form, e in used if form == "nullable_list"},
                         set())


class MinimalRecords(unittest.TestCase):
    def test_the_fixture_matches_the_schemas(self):
        self.assertEqual(json.loads(MINIMAL.read_text(encoding="utf-8")), minimal_records(),
                         "run tests/protocol/models/schema_tables_test.py --write")


GOOD = '[[enum]]\nname = "Color"\nmembers = ["red"]\n[[record]]\nname = "Thing"\nfields = []\n'


class GeneratorRefusals(unittest.TestCase):
    CASES = [
        ("length of a number", '[[record]]\nname = "Thing"\nfields = [{ key = "a", kind = "int", length_only = true }]',
         'record "Thing", field "a": only a text can be logged as its length'),
        ("length of a secret",
         '[[record]]\nname = "Thing"\nfields = [{ key = "a", kind = "string?", length_only = true, secret = true }]',
         'record "Thing", field "a": a field is either secret or logged as its length, not both'),
        ("table lacks a name", GOOD + '[class_name_table]\norder = ["Thing"]', 'class_name_table: the order lacks "Color"'),
        ("table names a stranger", GOOD + '[class_name_table]\norder = ["Thing", "Color", "Shape"]',
         'class_name_table: the order lists "Shape", which is no record or enum of the table'),
        ("table twice", GOOD + '[class_name_table]\norder = ["Thing", "Color", "Thing"]',
         'class_name_table: the order lists "Thing" twice'),
    ]

    def test_each_stops_the_generator(self):
        for name, text, expected in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as temporary:
                schema = Path(temporary) / "feature.toml"
                schema.write_text(textwrap.dedent(text), encoding="utf-8")
                result = run("--check", schema)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(f"feature.toml: {expected}", result.stderr)

    def test_the_table_gives_the_registration_order(self):
        with tempfile.TemporaryDirectory() as temporary:
            schema = Path(temporary) / "feature.toml"
            schema.write_text(GOOD + '[class_name_table]\norder = ["Thing", "Color"]\n', encoding="utf-8")
            self.assertEqual(run("--out", temporary, schema).returncode, 0)
            registration = (Path(temporary) / "records_registration.cpp").read_text(encoding="utf-8")
        ordered = registration[registration.index("registerInTableOrder"):]
        self.assertLess(ordered.index("addRecord<Thing>"), ordered.index("addEnum<Color>"))
        self.assertIn('"Thing",\n    "Color"', registration)


if __name__ == "__main__":
    if sys.argv[1:] == ["--write"]:
        MINIMAL.write_text(json.dumps(minimal_records(), ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
        sys.exit(0)
    unittest.main()
