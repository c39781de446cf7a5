#!/usr/bin/env python3
"""The record generator: each schema error stops it with the file, the entry
and the reason, and its output is deterministic and rewritten only when it
changes."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
GENERATOR = ROOT / "tools" / "gen_records.py"
SCHEMAS = sorted((ROOT / "src" / "protocol" / "models" / "schema").glob("*.toml"))


def run(*args):
    return subprocess.run([sys.executable, str(GENERATOR), *map(str, args)], capture_output=True, text=True)


GOOD_ENUM = '[[enum]]\nname = "Color"\nmembers = ["red", "green"]\n'

# name, schema text, what the error says (after the file name)
ERRORS = [
    ("unknown kind", '[[record]]\nname = "Thing"\nfields = [{ key = "a", kind = "text" }]',
     'record "Thing", field "a": unknown kind "text"'),
    ("unknown type", '[[record]]\nname = "Thing"\nfields = [{ key = "a", kind = "list<Missing>?" }]',
     'record "Thing", field "a": unknown type "Missing"'),
    ("duplicate field", '[[record]]\nname = "Thing"\nfields = [{ key = "a", kind = "int" }, { key = "a", kind = "int?" }]',
     'record "Thing", field "a": the field is defined twice'),
    ("integer default", '[[record]]\nname = "Thing"\nfields = [{ key = "a", kind = "int", default = "1" }]',
     "record \"Thing\", field \"a\": the default '1' does not fit the kind int"),
    ("truth default", '[[record]]\nname = "Thing"\nfields = [{ key = "a", kind = "bool", default = 0 }]',
     'record "Thing", field "a": the default 0 does not fit the kind bool'),
    ("uuid default", '[[record]]\nname = "Thing"\nfields = [{ key = "a", kind = "uuid", default = "fresh" }]',
     "record \"Thing\", field \"a\": the default 'fresh' does not fit the kind uuid"),
    ("enum default", GOOD_ENUM + '[[record]]\nname = "Thing"\nfields = [{ key = "a", kind = "Color", default = "blue" }]',
     "record \"Thing\", field \"a\": the default 'blue' does not fit the kind Color"),
    ("optional with default", '[[record]]\nname = "Thing"\nfields = [{ key = "a", kind = "int?", default = 1 }]',
     'record "Thing", field "a": an optional field cannot have a default'),
    ("copy list", '[[record]]\nname = "Thing"\ncopy = ["a", "b"]\nfields = [{ key = "a", kind = "int" }]',
     'record "Thing": the copy list names "b", which is no field of the record'),
    ("copy of a record without one",
     '[[record]]\nname = "Part"\nfields = []\n[[record]]\nname = "Whole"\ncopy = "deep"\n'
     'fields = [{ key = "parts", kind = "list<Part>" }]',
     'record "Whole", field "parts": the record has a copy but holds "Part", which has none'),
    ("fallback", '[[enum]]\nname = "Color"\nmembers = ["red"]\nfallback = "pink"',
     'enum "Color": the fallback "pink" is not a member'),
    ("labels", '[[enum]]\nname = "Color"\nmembers = ["red", "green"]\nlabels = ["红"]',
     'enum "Color": labels must be one text per member'),
    ("name twice", GOOD_ENUM + '[[record]]\nname = "Color"\nfields = []',
     "Color: the name is defined twice"),
    ("unknown attribute", '[[record]]\nname = "Thing"\nfields = [{ key = "a", kind = "int", secrets = true }]',
     'record "Thing", field "a": unknown attribute "secrets"'),
    ("reserved key", '[[record]]\nname = "Thing"\nfields = [{ key = "toJson", kind = "int" }]',
     'record "Thing", field "toJson": the key is a name the record class uses itself'),
    ("not toml", '[[record]\nname = "Thing"', "file: cannot be read"),
]


class SchemaErrors(unittest.TestCase):
    def test_each_error_stops_the_generator_naming_file_entry_and_reason(self):
        for name, text, expected in ERRORS:
            with self.subTest(name), tempfile.TemporaryDirectory() as temporary:
                schema = Path(temporary) / "feature.toml"
                schema.write_text(textwrap.dedent(text), encoding="utf-8")
                out = Path(temporary) / "out"
                result = run("--out", out, schema)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(f"feature.toml: {expected}", result.stderr)
                self.assertFalse(out.exists(), "nothing is written when a schema is wrong")

    def test_a_name_defined_in_two_files(self):
        with tempfile.TemporaryDirectory() as temporary:
            first, second = Path(temporary) / "first.toml", Path(temporary) / "second.toml"
            first.write_text(GOOD_ENUM, encoding="utf-8")
            second.write_text(GOOD_ENUM, encoding="utf-8")
            result = run("--check", first, second)
            self.assertEqual(result.returncode, 1)
            self.assertIn('second.toml: Color: the name is defined twice (also in', result.stderr)


class Attributes(unittest.TestCase):
    """What no schema of the records uses yet, but the next records and the
    sign-in modules will."""

    def test_error_own_text_prefix_and_keyword_keys(self):
        with tempfile.TemporaryDirectory() as temporary:
            schema = Path(temporary) / "feature.toml"
            schema.write_text(textwrap.dedent("""
                [[record]]
                name = "Refusal"
                error = true
                own_text = true
                prefix = "fixture_module."
                fields = [{ key = "default", kind = "int" }, { key = "token", kind = "string", secret = true }]
            """), encoding="utf-8")
            self.assertEqual(run("--out", temporary, schema).returncode, 0)
            header = (Path(temporary) / "feature.h").read_text(encoding="utf-8")
            source = (Path(temporary) / "feature.cpp").read_text(encoding="utf-8")
            registration = (Path(temporary) / "records_registration.cpp").read_text(encoding="utf-8")
        self.assertIn('kTypeName = "Refusal"', header)
        self.assertIn('kClassName = "fixture_module.Refusal"', header)
        self.assertIn("QString toString() const override;", header)
        self.assertNotIn("QString Refusal::toString() const", source, "the text form is written by hand")
        self.assertIn("std::int64_t default_() const", header)
        self.assertIn('out.put("default", data_.default_);', source)
        self.assertIn('registry.addRecord<Refusal>({.isError = true, .secretFields = {"token"}});', registration)


class Output(unittest.TestCase):
    def test_the_real_schemas_validate(self):
        result = run("--check", *SCHEMAS)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_output_is_deterministic_and_unchanged_files_are_not_rewritten(self):
        with tempfile.TemporaryDirectory() as one, tempfile.TemporaryDirectory() as two:
            self.assertEqual(run("--out", one, *SCHEMAS).returncode, 0)
            # The same schemas given in another order write the same bytes.
            self.assertEqual(run("--out", two, *reversed(SCHEMAS)).returncode, 0)
            names = sorted(os.listdir(one))
            self.assertEqual(names, sorted(os.listdir(two)))
            for name in names:
                self.assertEqual((Path(one) / name).read_bytes(), (Path(two) / name).read_bytes(), name)

            header = Path(one) / "spectrum.h"
            os.utime(header, (1_000_000, 1_000_000))
            self.assertEqual(run("--out", one, *SCHEMAS).returncode, 0)
            self.assertEqual(header.stat().st_mtime, 1_000_000, "an unchanged file keeps its time")


if __name__ == "__main__":
    unittest.main()
