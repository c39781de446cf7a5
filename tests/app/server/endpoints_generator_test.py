#!/usr/bin/env python3
"""The endpoint generator: a call's own time limit and answer cap reach its
caller as CallOptions and nothing else does, every schema error stops it with
the file, the entry and the reason, and no code under src/ names a server
method or argument as a literal."""

import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
GENERATOR = ROOT / "tools" / "gen_endpoints.py"
RECORDS = sorted((ROOT / "src" / "protocol" / "models" / "schema").glob("*.toml"))
ENDPOINTS = sorted((ROOT / "src" / "protocol" / "models" / "endpoints").glob("*.toml"))

FIXTURE = '''
[[endpoint]]
name = "docImport"

[[endpoint.method]]
name = "previewImport"
time_limit = "120s"
answer_cap = "16MiB"
arguments = [{ name = "fileName", kind = "string" }, { name = "note", kind = "string?" }]
returns = "User?"

[[endpoint.method]]
name = "cancelImport"
time_limit = "1500ms"

[[endpoint.method]]
name = "listImports"
returns = "list<CrashLog>"
'''


def run(*args):
    return subprocess.run([sys.executable, str(GENERATOR), "--records", *map(str, RECORDS), *map(str, args)],
                          capture_output=True, text=True)


class Generation(unittest.TestCase):
    def generate(self, text):
        self.folder = tempfile.TemporaryDirectory()
        folder = Path(self.folder.name)
        schema = folder / "fixture.toml"
        schema.write_text(text, encoding="utf-8")
        result = run("--client", folder / "client", "--stand-in", folder / "stand_in", schema)
        self.assertEqual(result.returncode, 0, result.stderr)
        return folder

    def tearDown(self):
        if hasattr(self, "folder"):
            self.folder.cleanup()

    def test_time_limit_and_answer_cap_travel_as_call_options_of_their_own_call_only(self):
        source = (self.generate(FIXTURE) / "client" / "endpoints" / "fixture.cpp").read_text()
        self.assertIn('#include "platform/rpc/call_options.h"', source)
        self.assertIn('call<std::optional<::protocol::models::User>>(QStringLiteral("previewImport"), '
                      '::platform::rpc::CallArguments().add("fileName", fileName).add("note", note), '
                      '::platform::rpc::CallOptions{.maxReplyBytes = qint64{16777216}, '
                      '.timeLimit = std::chrono::milliseconds{120000}}, std::move(cancel))', source)
        self.assertIn('call<void>(QStringLiteral("cancelImport"), {}, '
                      '::platform::rpc::CallOptions{.timeLimit = std::chrono::milliseconds{1500}}, std::move(cancel))', source)
        # Every plain call can be stopped; without options of its own it passes the defaults.
        self.assertIn('call<void>(QStringLiteral("cancelImport"), {}, ', source)
        self.assertIn('listImports(::platform::async::CancelToken cancel) const', source)
        self.assertIn('QStringLiteral("listImports"), {}, {}, std::move(cancel))', source)
        listing = next(line for line in source.splitlines() if '"listImports"' in line)
        self.assertNotIn("CallOptions", listing)

    def test_arguments_off_thread_hands_the_caller_a_builder_of_copies(self):
        schema = ('[[endpoint]]\nname = "docImport"\n[[endpoint.method]]\nname = "previewImport"\n'
                  'time_limit = "120s"\narguments_off_thread = true\n'
                  'arguments = [{ name = "fileName", kind = "string" }, { name = "note", kind = "string?" }]\n'
                  '[[endpoint.method]]\nname = "cancelImport"\narguments_off_thread = true\n')
        source = (self.generate(schema) / "client" / "endpoints" / "fixture.cpp").read_text()
        self.assertIn('callWithArgumentsBuiltOffThread<void>(QStringLiteral("previewImport"), '
                      '[fileName, note]() -> ::platform::rpc::CallArguments { return '
                      '::platform::rpc::CallArguments().add("fileName", fileName).add("note", note); }, '
                      '::platform::rpc::CallOptions{.timeLimit = std::chrono::milliseconds{120000}}, std::move(cancel))',
                      source)
        # Without arguments there is nothing to build.
        self.assertIn('call<void>(QStringLiteral("cancelImport"), {}, {}, std::move(cancel))', source)

    def test_a_schema_without_either_attribute_needs_no_call_options(self):
        folder = self.generate('[[endpoint]]\nname = "user"\n[[endpoint.method]]\nname = "findSelf"\nreturns = "User?"\n')
        source = (folder / "client" / "endpoints" / "fixture.cpp").read_text()
        self.assertNotIn("call_options.h", source)
        self.assertNotIn("CallOptions", source)

    def test_the_stand_in_decodes_each_argument_by_its_declared_kind(self):
        source = (self.generate(FIXTURE) / "stand_in" / "stand_in_endpoints.cpp").read_text()
        self.assertIn('docImport.previewImport(request, decodeArgument<QString>(request.args, "fileName"), '
                      'decodeArgument<std::optional<QString>>(request.args, "note"))', source)
        self.assertIn("if (!docImport.cancelImport) return methodNotFound(request);", source)


# name, schema text, what the error says (after the file name)
ERRORS = [
    ("unknown type", '[[endpoint]]\nname = "a"\n[[endpoint.method]]\nname = "m"\nreturns = "Missing"',
     'endpoint "a", method "m", answer: unknown type "Missing"'),
    ("argument named twice", '[[endpoint]]\nname = "a"\n[[endpoint.method]]\nname = "m"\n'
     'arguments = [{ name = "x", kind = "int" }, { name = "x", kind = "int" }]',
     'endpoint "a", method "m", argument "x": the argument is named twice'),
    ("time limit without a unit", '[[endpoint]]\nname = "a"\n[[endpoint.method]]\nname = "m"\ntime_limit = 120',
     'endpoint "a", method "m": time_limit is a whole number with one of the units ms, s, min, as "120s"'),
    ("answer cap of a stream", '[[endpoint]]\nname = "a"\n[[endpoint.method]]\nname = "m"\nstream = true\n'
     'returns = "int"\nanswer_cap = "1MiB"',
     'endpoint "a", method "m": a method stream has neither a time limit nor an answer cap'),
    ("authorization against the endpoint", '[[endpoint]]\nname = "a"\nauthorization = false\n'
     '[[endpoint.method]]\nname = "m"\nauthorization = true',
     'endpoint "a", method "m": every call of the endpoint goes without the authorization'),
    ("method twice", '[[endpoint]]\nname = "a"\n[[endpoint.method]]\nname = "m"\n[[endpoint.method]]\nname = "m"',
     'endpoint "a", method "m": the method is defined twice'),
    ("unknown attribute", '[[endpoint]]\nname = "a"\n[[endpoint.method]]\nname = "m"\ntimeout = "1s"',
     'endpoint "a", method "m": unknown attribute "timeout"'),
    ("arguments off thread on a stream", '[[endpoint]]\nname = "a"\n[[endpoint.method]]\nname = "m"\nstream = true\n'
     'returns = "int"\narguments_off_thread = true',
     'endpoint "a", method "m": a method stream builds its arguments on the UI thread'),
    ("registry lacks one", '[registry]\norder = []\n[[endpoint]]\nname = "a"', 'registry: the order lacks "a"'),
]


class Errors(unittest.TestCase):
    def test_each_error_names_the_file_the_entry_and_the_reason_and_writes_nothing(self):
        for name, text, message in ERRORS:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                schema = Path(folder) / "bad.toml"
                schema.write_text(text, encoding="utf-8")
                result = run("--client", Path(folder) / "out", schema)
                self.assertEqual(result.returncode, 1)
                self.assertIn(f"bad.toml: {message}", result.stderr)
                self.assertFalse((Path(folder) / "out").exists())


# A server call made by hand: the untyped call or stream of a caller, or a
# hand-built argument list. Only the RPC layer itself has them.
HAND_MADE_CALL = re.compile(r"(\.|->)(call|stream|methodStream)<|CallArguments\(\)")


# Typed wrappers written before their endpoints were described, each one
# file of free functions, waiting to move onto the generated callers.
WAITING_FOR_THE_SCHEMA = {
}


class CallSites(unittest.TestCase):
    def test_the_landed_schemas_generate(self):
        with tempfile.TemporaryDirectory() as folder:
            result = run("--client", Path(folder) / "c", "--stand-in", Path(folder) / "s", *ENDPOINTS)
            self.assertEqual(result.returncode, 0, result.stderr)

    def test_no_call_outside_the_rpc_layer_names_its_method_or_arguments_by_hand(self):
        found = []
        for path in sorted((ROOT / "src").rglob("*")):
            if path.suffix not in (".h", ".cpp") or path.is_relative_to(ROOT / "src" / "platform" / "rpc"):
                continue
            if path.relative_to(ROOT).as_posix() in WAITING_FOR_THE_SCHEMA:
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                if HAND_MADE_CALL.search(line.split("//")[0]):
                    found.append(f"{path.relative_to(ROOT)}:{number}: {line.strip()}")
        self.assertEqual(found, [], "calls that should go through the generated callers")


if __name__ == "__main__":
    unittest.main()
