#!/usr/bin/env python3
"""Turns the record schemas of the wire protocol into C++.

    gen_records.py --out DIR SCHEMA.toml...     validate, then write the sources
    gen_records.py --check SCHEMA.toml...       validate only

The schema format is described in src/protocol/models/README.md. For each
schema file it writes <stem>.h and <stem>.cpp; beside them records_fwd.h (every
record and enum declared, the registration functions), records.h (every group
header) and records_registration.cpp (the registration of every group with the
one Protocol). A file is rewritten only when its content changes, and the
output depends on nothing but the schemas, so that builds are reproducible.

A schema that does not validate stops the build: every error is printed as
"<file>: <entry>: <reason>" and the exit status is 1.

Python 3.11 standard library only.
"""

from __future__ import annotations

import argparse
import os
import re
import sys
import tomllib
from dataclasses import dataclass, field
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent
NAMESPACE = "protocol::models"

# The base kinds of a field: schema word -> C++ type.
BASE_KINDS = {
    "int": "std::int64_t",
    "double": "double",
    "string": "QString",
    "bool": "bool",
    "timestamp": "::protocol::Timestamp",
    "uuid": "::protocol::Uuid",
}

CPP_KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return
short signed sizeof static static_assert static_cast struct switch template this thread_local
throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while
xor xor_eq
""".split())

# Names a record class already uses for itself; a field may not take them.
RESERVED_MEMBERS = {
    "toJson", "toString", "toLogString", "fromJson", "copyWith", "deepCopy", "create",
    "kTypeName", "kClassName", "Fields", "Patch", "Data", "Tag",
}

IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
TYPE_NAME = re.compile(r"^[A-Z][A-Za-z0-9_]*$")
UUID_TEXT = re.compile(r"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")

RECORD_KEYS = {"name", "fields", "copy", "forms", "error", "own_text", "prefix"}
FIELD_KEYS = {"key", "kind", "default", "secret", "length_only"}
ENUM_KEYS = {"name", "members", "fallback", "labels", "forms", "prefix"}
EXTERNAL_KEYS = {"name", "cpp", "include", "copy"}
FORMS = {"list", "optional_list"}


class SchemaError(Exception):
    pass


# --------------------------------------------------------------------------
# The model

@dataclass
class Kind:
    """A field's kind: a base kind, a named type, a list or a map from text."""
    form: str                      # "base", "named", "list", "map"
    name: str = ""                 # base word or type name
    element: Kind | None = None    # of a list or a map
    target: object = None          # Record, Enum or External, once resolved

    def text(self) -> str:
        if self.form in ("list", "map"):
            return f"{self.form}<{self.element.text()}>"
        return self.name

    def walk(self):
        yield self
        if self.element:
            yield from self.element.walk()


@dataclass
class Field:
    key: str
    kind: Kind
    optional: bool
    default: object = None
    has_default: bool = False
    secret: bool = False
    length_only: bool = False

    @property
    def ident(self) -> str:
        return self.key + "_" if self.key in CPP_KEYWORDS else self.key


@dataclass
class Record:
    name: str
    schema: "Schema"
    fields: list[Field] = field(default_factory=list)
    copy: str = "none"             # "none", "deep", "patch"
    patch: list[str] = field(default_factory=list)
    forms: set[str] = field(default_factory=set)
    error: bool = False
    own_text: bool = False
    prefix: str = ""


@dataclass
class Enum:
    name: str
    schema: "Schema"
    members: list[str] = field(default_factory=list)
    fallback: str | None = None
    labels: list[str] | None = None
    forms: set[str] = field(default_factory=set)
    prefix: str = ""

    def ident(self, member: str) -> str:
        return member + "_" if member in CPP_KEYWORDS else member


@dataclass
class External:
    name: str
    schema: "Schema"
    cpp: str = ""
    include: str = ""
    copy: bool = True


@dataclass
class Schema:
    path: Path
    shown: str
    stem: str
    records: list[Record] = field(default_factory=list)
    enums: list[Enum] = field(default_factory=list)
    externals: list[External] = field(default_factory=list)
    # The class-name table's order, when this file gives it.
    table: list[str] | None = None


class Problems:
    def __init__(self):
        self.items: list[str] = []

    def add(self, schema: Schema | str, entry: str, reason: str):
        shown = schema.shown if isinstance(schema, Schema) else schema
        self.items.append(f"{shown}: {entry}: {reason}")


# --------------------------------------------------------------------------
# Reading and validating

def shown_path(path: Path) -> str:
    try:
        return os.path.relpath(path.resolve(), REPO_ROOT)
    except ValueError:
        return str(path)


def parse_kind(text: str) -> Kind:
    text = text.strip()
    for form in ("list", "map"):
        if text.startswith(form + "<"):
            if not text.endswith(">"):
                raise SchemaError(f'unknown kind "{text}"')
            return Kind(form, element=parse_kind(text[len(form) + 1:-1]))
    if text in BASE_KINDS:
        return Kind("base", text)
    if TYPE_NAME.match(text):
        return Kind("named", text)
    raise SchemaError(f'unknown kind "{text}"')


def record_entry(name) -> str:
    return f'record "{name}"'


def read_field(schema: Schema, record_name: str, raw, problems: Problems) -> Field | None:
    entry = record_entry(record_name)
    if not isinstance(raw, dict):
        problems.add(schema, entry, "a field must be a table with a key and a kind")
        return None
    key = raw.get("key")
    if not isinstance(key, str) or not IDENTIFIER.match(key):
        problems.add(schema, entry, f"field key {key!r} is not a name")
        return None
    entry = f'{entry}, field "{key}"'
    for unknown in sorted(set(raw) - FIELD_KEYS):
        problems.add(schema, entry, f'unknown attribute "{unknown}"')
    if key in RESERVED_MEMBERS or key.startswith("__"):
        problems.add(schema, entry, "the key is a name the record class uses itself")
    kind_text = raw.get("kind")
    if not isinstance(kind_text, str):
        problems.add(schema, entry, "the field has no kind")
        return None
    optional = kind_text.strip().endswith("?")
    try:
        kind = parse_kind(kind_text.strip().removesuffix("?"))
        if "?" in kind.text():
            raise SchemaError(f'unknown kind "{kind_text}"')
    except SchemaError as error:
        problems.add(schema, entry, str(error))
        return None
    secret = raw.get("secret", False)
    if not isinstance(secret, bool):
        problems.add(schema, entry, "secret must be true or false")
        secret = False
    length_only = raw.get("length_only", False)
    if not isinstance(length_only, bool):
        problems.add(schema, entry, "length_only must be true or false")
        length_only = False
    elif length_only and (kind.form != "base" or kind.name != "string"):
        problems.add(schema, entry, "only a text can be logged as its length")
        length_only = False
    elif length_only and secret:
        problems.add(schema, entry, "a field is either secret or logged as its length, not both")
    result = Field(key, kind, optional, secret=secret, length_only=length_only)
    if "default" in raw:
        result.default = raw["default"]
        result.has_default = True
        if optional:
            problems.add(schema, entry, "an optional field cannot have a default")
    return result


def read_copy(schema: Schema, record: Record, raw, problems: Problems):
    entry = record_entry(record.name)
    if raw is None or raw == "none":
        return
    if raw == "deep":
        record.copy = "deep"
    elif raw == "all":
        record.copy = "patch"
        record.patch = [f.key for f in record.fields]
    elif isinstance(raw, list) and all(isinstance(k, str) for k in raw):
        record.copy = "patch"
        keys = {f.key for f in record.fields}
        seen = set()
        for key in raw:
            if key not in keys:
                problems.add(schema, entry, f'the copy list names "{key}", which is no field of the record')
            elif key in seen:
                problems.add(schema, entry, f'the copy list names "{key}" twice')
            seen.add(key)
        record.patch = [f.key for f in record.fields if f.key in seen]
    else:
        problems.add(schema, entry, 'copy must be "none", "deep", "all" or a list of field keys')


def read_record(schema: Schema, raw, problems: Problems) -> Record | None:
    name = raw.get("name") if isinstance(raw, dict) else None
    if not isinstance(name, str) or not TYPE_NAME.match(name):
        problems.add(schema, "record", f"record name {name!r} is not an UpperCamel name")
        return None
    entry = record_entry(name)
    for unknown in sorted(set(raw) - RECORD_KEYS):
        problems.add(schema, entry, f'unknown attribute "{unknown}"')
    record = Record(name, schema)
    raw_fields = raw.get("fields", [])
    if not isinstance(raw_fields, list):
        problems.add(schema, entry, "fields must be a list")
        raw_fields = []
    for raw_field in raw_fields:
        parsed = read_field(schema, name, raw_field, problems)
        if not parsed:
            continue
        if any(f.key == parsed.key for f in record.fields):
            problems.add(schema, f'{entry}, field "{parsed.key}"', "the field is defined twice")
            continue
        record.fields.append(parsed)
    read_copy(schema, record, raw.get("copy"), problems)
    forms = raw.get("forms", [])
    if not isinstance(forms, list) or any(f not in FORMS for f in forms):
        problems.add(schema, entry, 'forms must be a list of "list" and "optional_list"')
    else:
        record.forms = set(forms)
    for flag in ("error", "own_text"):
        value = raw.get(flag, False)
        if not isinstance(value, bool):
            problems.add(schema, entry, f"{flag} must be true or false")
        else:
            setattr(record, flag, value)
    record.prefix = read_prefix(schema, entry, raw, problems)
    return record


def read_prefix(schema: Schema, entry: str, raw: dict, problems: Problems) -> str:
    """A module's wire prefix: the record or enum belongs to that module's
    class-name table, not to the app's."""
    prefix = raw.get("prefix", "")
    if not isinstance(prefix, str) or (prefix and not re.match(r"^[a-z0-9_]+\.$", prefix)):
        problems.add(schema, entry, "a prefix is lower-case words with underscores ending in a point")
        return ""
    return prefix


def read_enum(schema: Schema, raw, problems: Problems) -> Enum | None:
    name = raw.get("name") if isinstance(raw, dict) else None
    if not isinstance(name, str) or not TYPE_NAME.match(name):
        problems.add(schema, "enum", f"enum name {name!r} is not an UpperCamel name")
        return None
    entry = f'enum "{name}"'
    for unknown in sorted(set(raw) - ENUM_KEYS):
        problems.add(schema, entry, f'unknown attribute "{unknown}"')
    members = raw.get("members")
    if not isinstance(members, list) or not members or not all(isinstance(m, str) for m in members):
        problems.add(schema, entry, "members must be a non-empty list of names")
        return None
    result = Enum(name, schema)
    for member in members:
        if not IDENTIFIER.match(member):
            problems.add(schema, entry, f'member "{member}" is not a name')
        elif member in result.members:
            problems.add(schema, entry, f'member "{member}" is listed twice')
        else:
            result.members.append(member)
    fallback = raw.get("fallback")
    if fallback is not None:
        if fallback not in result.members:
            problems.add(schema, entry, f'the fallback "{fallback}" is not a member')
        else:
            result.fallback = fallback
    labels = raw.get("labels")
    if labels is not None:
        if not isinstance(labels, list) or len(labels) != len(members) or not all(isinstance(l, str) for l in labels):
            problems.add(schema, entry, "labels must be one text per member")
        else:
            result.labels = labels
    forms = raw.get("forms", [])
    if not isinstance(forms, list) or any(f not in FORMS for f in forms):
        problems.add(schema, entry, 'forms must be a list of "list" and "optional_list"')
    else:
        result.forms = set(forms)
    result.prefix = read_prefix(schema, entry, raw, problems)
    return result


def read_external(schema: Schema, raw, problems: Problems) -> External | None:
    name = raw.get("name") if isinstance(raw, dict) else None
    if not isinstance(name, str) or not TYPE_NAME.match(name):
        problems.add(schema, "external", f"external name {name!r} is not an UpperCamel name")
        return None
    entry = f'external "{name}"'
    for unknown in sorted(set(raw) - EXTERNAL_KEYS):
        problems.add(schema, entry, f'unknown attribute "{unknown}"')
    cpp, include, copy = raw.get("cpp"), raw.get("include"), raw.get("copy", True)
    if not isinstance(cpp, str) or not re.match(r"^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)+$", cpp):
        problems.add(schema, entry, "cpp must be the class's qualified C++ name")
        return None
    if not isinstance(include, str) or not include.endswith(".h"):
        problems.add(schema, entry, "include must be the header that declares the class")
        return None
    if not isinstance(copy, bool):
        problems.add(schema, entry, "copy must be true or false")
        copy = False
    return External(name, schema, cpp, include, copy)


def load(paths: list[Path], problems: Problems) -> list[Schema]:
    schemas = []
    for path in sorted(paths, key=lambda p: p.name):
        schema = Schema(path, shown_path(path), path.stem)
        if not re.match(r"^[a-z][a-z0-9_]*$", schema.stem):
            problems.add(schema, "file", "a schema file is named in snake_case after its feature")
        try:
            with open(path, "rb") as handle:
                data = tomllib.load(handle)
        except (OSError, tomllib.TOMLDecodeError) as error:
            problems.add(schema, "file", f"cannot be read: {error}")
            continue
        for unknown in sorted(set(data) - {"record", "enum", "external", "class_name_table"}):
            problems.add(schema, "file", f'unknown section "{unknown}"')
        if "class_name_table" in data:
            raw = data["class_name_table"]
            order = raw.get("order") if isinstance(raw, dict) else None
            if not isinstance(order, list) or not all(isinstance(n, str) for n in order):
                problems.add(schema, "class_name_table", "order must be a list of record and enum names")
            else:
                schema.table = order
        for raw in data.get("external", []):
            if (external := read_external(schema, raw, problems)):
                schema.externals.append(external)
        for raw in data.get("enum", []):
            if (enum := read_enum(schema, raw, problems)):
                schema.enums.append(enum)
        for raw in data.get("record", []):
            if (record := read_record(schema, raw, problems)):
                schema.records.append(record)
        if len({item.prefix for item in [*schema.enums, *schema.records]}) > 1:
            problems.add(schema, "file", "the records and enums of a file share one module prefix, or none")
        schemas.append(schema)
    return schemas


def module_prefix(schema: Schema) -> str:
    """The module prefix of a file's records and enums; empty for the app's."""
    return next((item.prefix for item in [*schema.enums, *schema.records]), "")


def table_order(schemas: list[Schema]) -> list[object]:
    """The records and enums in the order of the class-name table: the order
    a schema gives, else file by file, enums before records."""
    types = {item.name: item for schema in schemas for item in [*schema.enums, *schema.records]}
    for schema in schemas:
        if schema.table is not None:
            return [types[name] for name in schema.table if name in types]
    return [item for schema in schemas for item in [*schema.enums, *schema.records] if not item.prefix]


def check_table(schemas: list[Schema], problems: Problems):
    """A given order names every record and enum of the app's table once, and
    nothing else; a record with a module prefix belongs to its module's table."""
    tables = [schema for schema in schemas if schema.table is not None]
    if not tables:
        return
    for extra in tables[1:]:
        problems.add(extra, "class_name_table", f"the order is given twice (also in {tables[0].shown})")
    schema = tables[0]
    own = {item.name: item for s in schemas for item in [*s.enums, *s.records] if not item.prefix}
    seen = set()
    for name in schema.table:
        if name in seen:
            problems.add(schema, "class_name_table", f'the order lists "{name}" twice')
        elif name not in own:
            problems.add(schema, "class_name_table", f'the order lists "{name}", which is no record or enum of the table')
        seen.add(name)
    for name in own:
        if name not in seen:
            problems.add(schema, "class_name_table", f'the order lacks "{name}"')


def check_default(schema: Schema, record: Record, f: Field, problems: Problems):
    entry = f'{record_entry(record.name)}, field "{f.key}"'
    value, kind = f.default, f.kind
    fits = False
    if kind.form == "base":
        if kind.name == "int":
            fits = isinstance(value, int) and not isinstance(value, bool) and -2**63 <= value < 2**63
        elif kind.name == "double":
            fits = isinstance(value, (int, float)) and not isinstance(value, bool) and value == value \
                and value not in (float("inf"), float("-inf"))
        elif kind.name == "string":
            fits = isinstance(value, str)
        elif kind.name == "bool":
            fits = isinstance(value, bool)
        elif kind.name == "uuid":
            fits = value == "random" or (isinstance(value, str) and bool(UUID_TEXT.match(value)))
    elif kind.form == "named" and isinstance(kind.target, Enum):
        fits = isinstance(value, str) and value in kind.target.members
    if not fits:
        problems.add(schema, entry, f"the default {value!r} does not fit the kind {kind.text()}")


def resolve(schemas: list[Schema], problems: Problems) -> dict[str, object]:
    types: dict[str, object] = {}
    for schema in schemas:
        for item in [*schema.externals, *schema.enums, *schema.records]:
            if item.name in types:
                other = types[item.name].schema.shown
                problems.add(schema, item.name, f"the name is defined twice (also in {other})")
            else:
                types[item.name] = item
    for schema in schemas:
        for record in schema.records:
            for f in record.fields:
                entry = f'{record_entry(record.name)}, field "{f.key}"'
                for part in f.kind.walk():
                    if part.form == "named":
                        part.target = types.get(part.name)
                        if part.target is None:
                            problems.add(schema, entry, f'unknown type "{part.name}"')
                if f.kind.form == "map" and f.kind.element.form in ("list", "map"):
                    problems.add(schema, entry, "a map holds base kinds, enums or records, not collections")
                if f.kind.form == "list" and f.kind.element.form in ("list", "map"):
                    problems.add(schema, entry, "a list holds base kinds, enums or records, not collections")
                if f.has_default and all(p.target is not None for p in f.kind.walk() if p.form == "named"):
                    check_default(schema, record, f, problems)
    for schema in schemas:
        for record in schema.records:
            if record.copy == "none":
                continue
            for f in record.fields:
                for part in f.kind.walk():
                    target = part.target
                    copyable = (isinstance(target, Record) and target.copy != "none") or \
                               (isinstance(target, External) and target.copy)
                    if part.form == "named" and not isinstance(target, Enum) and target and not copyable:
                        problems.add(schema, f'{record_entry(record.name)}, field "{f.key}"',
                                     f'the record has a copy but holds "{part.name}", which has none')
    return types


# --------------------------------------------------------------------------
# C++ for kinds

def tag_type(kind: Kind) -> str:
    """The type that names the kind to the wire layer (WireType<T>)."""
    if kind.form == "base":
        return BASE_KINDS[kind.name]
    if kind.form == "list":
        return f"std::vector<{tag_type(kind.element)}>"
    if kind.form == "map":
        return f"::protocol::TextMap<{tag_type(kind.element)}>"
    if isinstance(kind.target, External):
        return kind.target.cpp
    return kind.name


def value_type(kind: Kind) -> str:
    """The type a record holds for a value of the kind."""
    if kind.form == "base":
        return BASE_KINDS[kind.name]
    if kind.form == "list":
        return f"std::vector<{value_type(kind.element)}>"
    if kind.form == "map":
        return f"::protocol::TextMap<{value_type(kind.element)}>"
    if isinstance(kind.target, Enum):
        return kind.name
    return f"Ptr<{tag_type(kind)}>"


def is_pointer(kind: Kind) -> bool:
    return kind.form == "named" and not isinstance(kind.target, Enum)


def holds_records(kind: Kind) -> bool:
    return any(is_pointer(part) for part in kind.walk())


def storage_type(f: Field) -> str:
    if f.optional and not is_pointer(f.kind):
        return f"std::optional<{value_type(f.kind)}>"
    return value_type(f.kind)


def fields_type(f: Field) -> str:
    if f.has_default:
        return f"std::optional<{value_type(f.kind)}>"
    if f.optional:
        return storage_type(f)
    return f"Required<{value_type(f.kind)}>"


def cpp_string(text: str) -> str:
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif ord(ch) < 0x20:
            out.append(f"\\x{ord(ch):02x}")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def default_expr(f: Field) -> str:
    kind, value = f.kind, f.default
    if kind.form == "named":
        return f"{kind.name}::{kind.target.ident(value)}"
    if kind.name == "int":
        return f"std::int64_t{{{value}}}"
    if kind.name == "double":
        return repr(float(value))
    if kind.name == "string":
        return f"QStringLiteral({cpp_string(value)})"
    if kind.name == "bool":
        return "true" if value else "false"
    if kind.name == "uuid":
        return "::protocol::Uuid::v4()" if value == "random" else f"::protocol::Uuid::parse({cpp_string(value)})"
    raise AssertionError(kind.text())


def read_expr(f: Field) -> str:
    tag, key = tag_type(f.kind), cpp_string(f.key)
    if f.optional:
        return f"in.optional<{tag}>({key})"
    if not f.has_default:
        return f"in.required<{tag}>({key})"
    if f.kind.form == "base" and f.kind.name == "uuid" and f.default == "random":
        # A fresh id is drawn only when the key is missing or null.
        return (f"[&] {{ auto value = in.optional<{tag}>({key}); "
                f"return value ? *value : {default_expr(f)}; }}()")
    return f"in.withDefault<{tag}>({key}, {default_expr(f)})"


def by_value(kind: Kind) -> bool:
    """Small values that accessors hand out as copies."""
    return (kind.form == "base" and kind.name != "string") or isinstance(kind.target, Enum)


def is_real(kind: Kind) -> bool:
    return kind.form == "base" and kind.name == "double"


# --------------------------------------------------------------------------
# Writing

HEADER_NOTE = "// Generated by tools/gen_records.py from {source}. Do not edit: change the schema."


def group_function(schema: Schema) -> str:
    return "register" + "".join(part.capitalize() for part in schema.stem.split("_")) + "Records"


def emit_enum_declaration(enum: Enum) -> list[str]:
    members = ", ".join(enum.ident(m) for m in enum.members)
    names = ", ".join(enum.members)
    default = f", {enum.members.index(enum.fallback)}" if enum.fallback else ""
    lines = []
    if enum.fallback:
        lines.append(f"// A name it lacks reads as `{enum.fallback}`.")
    else:
        lines.append(f"// A name it lacks fails: Value \"X\" cannot be converted to \"{enum.name}\".")
    lines += [
        f"enum class {enum.name} : int {{ {members} }};",
        f"[[maybe_unused]] constexpr ::protocol::EnumSpec enumSpec({enum.name}) {{",
        f"    return {{{cpp_string(enum.name)}, {cpp_string(names)}{default}}};",
        "}",
        f"// \"{enum.name}.member\", as log lines and failure texts print it.",
        f"[[maybe_unused]] inline QString toString({enum.name} value) {{ return ::protocol::enumText(value); }}",
    ]
    if enum.labels:
        lines.append(f"// The text the user sees for a value.")
        lines.append(f"[[nodiscard]] QString label({enum.name} value);")
    return lines + [""]


def emit_record_declaration(record: Record) -> list[str]:
    name = record.name
    # An error record is also a failure of the program, so that it can be
    # raised and caught like any other.
    bases = "public ::protocol::ProtocolModel" + (", public ::platform::Failure" if record.error else "")
    lines = [
        f"class {name} final : {bases} {{",
        "    struct Tag {",
        "        explicit Tag() = default;",
        "    };",
        "",
        "public:",
        f"    static constexpr std::string_view kTypeName = {cpp_string(name)};",
        f"    static constexpr std::string_view kClassName = {cpp_string(record.prefix + name)};",
        "",
        "    // What building one takes, in the wire's field order, for designated",
        "    // initialisers. A required field without a default cannot be left out.",
        "    struct Fields {",
    ]
    for f in record.fields:
        lines.append(f"        {fields_type(f)} {f.ident};")
    lines.append("    };")
    if record.copy == "patch":
        lines += ["", "    // The fields a copy can replace; every other field is kept.", "    struct Patch {"]
        for f in record.fields:
            if f.key in record.patch:
                lines.append(f"        Replace<{value_type(f.kind)}> {f.ident};")
        lines.append("    };")
    lines += [
        "",
        f"    explicit {name}(Fields fields);",
        f"    [[nodiscard]] static Ptr<{name}> create(Fields fields);",
        f"    [[nodiscard]] static Ptr<{name}> fromJson(const ::protocol::Json& json);",
        "    // Straight from JSON text in the regular shape (see record_text_reader.h);",
        "    // throws for anything else, which decodeRecordText then reads the general way.",
        f"    [[nodiscard]] static Ptr<{name}> readText(TextRecordReader& in);",
        "    [[nodiscard]] ::protocol::Json toJson() const override;",
    ]
    lines += [
        "    // The JSON text, written straight from the record: the bytes the",
        "    // canonical encoder writes for toJson(), at a fraction of the cost.",
        "    [[nodiscard]] std::string toJsonText() const;",
        "    void writeJsonText(JsonTextWriter& out) const;",
    ]
    if record.own_text:
        lines.append("    // The text form, written by hand beside the schema.")
    else:
        lines.append("    // The text form: the JSON text.")
    lines.append("    [[nodiscard]] QString toString() const override;")
    if record.own_text and not any(f.secret for f in record.fields):
        lines.append("    // Nothing to hide: log lines print the text form too.")
        lines.append("    [[nodiscard]] QString toLogString() const override { return toString(); }")
    if record.error:
        lines.append(f"    [[nodiscard]] QString kind() const override {{ return QStringLiteral({cpp_string(record.prefix + name)}); }}")
    if record.copy == "patch":
        lines.append(f"    [[nodiscard]] Ptr<{name}> copyWith(const Patch& patch) const;")
    if record.copy != "none":
        lines.append("    // New objects throughout: the copy shares nothing with this record.")
        lines.append(f"    [[nodiscard]] Ptr<{name}> deepCopy() const;")
    lines.append("")
    for f in record.fields:
        returned = storage_type(f) if by_value(f.kind) else f"const {storage_type(f)}&"
        lines.append(f"    [[nodiscard]] {returned} {f.ident}() const {{ return data_.{f.ident}; }}")
    lines += ["", "private:", "    struct Data {"]
    for f in record.fields:
        lines.append(f"        {storage_type(f)} {f.ident};")
    lines += [
        "    };",
        "",
        "public:",
        "    // For make_shared only: Tag is private.",
        f"    {name}(Tag, Data data);",
        "",
        "private:",
        "    Data data_;",
        "};",
        "",
    ]
    return lines


def referenced(schema: Schema) -> tuple[set[str], set[str]]:
    """The other schema stems and the external headers a schema's records use."""
    stems, includes = set(), set()
    for record in schema.records:
        for f in record.fields:
            for part in f.kind.walk():
                target = part.target
                if isinstance(target, External):
                    includes.add(target.include)
                elif target is not None and target.schema is not schema:
                    stems.add(target.schema.stem)
    return stems, includes


def emit_header(schema: Schema) -> str:
    # The records of other services that fields hold come whole, so that a
    # reader of `owner()` needs no include of its own.
    _, externals = referenced(schema)
    lines = [
        HEADER_NOTE.format(source=schema.shown),
        "#pragma once",
        "",
        *[f'#include "{include}"' for include in sorted(externals)],
        *(['#include "platform/core/failure.h"'] if any(r.error for r in schema.records) else []),
        '#include "protocol/models/records_fwd.h"',
        '#include "protocol/models/runtime/replace.h"',
        '#include "protocol/models/runtime/required.h"',
        '#include "protocol/models/runtime/same_content.h"',
        '#include "protocol/protocol_model.h"',
        '#include "protocol/text_map.h"',
        '#include "protocol/timestamp.h"',
        '#include "protocol/uuid.h"',
        '#include "protocol/wire_enum.h"',
        "",
        "#include <QString>",
        "",
        "#include <cstdint>",
        "#include <optional>",
        "#include <string>",
        "#include <string_view>",
        "#include <vector>",
        "",
        f"namespace {NAMESPACE} {{",
        "",
    ]
    for enum in schema.enums:
        lines += emit_enum_declaration(enum)
    for record in schema.records:
        lines += emit_record_declaration(record)
    lines += [f"}}  // namespace {NAMESPACE}", ""]
    return "\n".join(lines)


def failure_base(record: Record) -> str:
    """The failure base of an error record, given the record's text field
    "message" (when it has one) as the failure's message."""
    if not record.error:
        return ""
    has_message = any(f.key == "message" and f.kind.form == "base" and f.kind.name == "string"
                      for f in record.fields)
    if not has_message:
        return "::platform::Failure(QString()), "
    message = next(f for f in record.fields if f.key == "message")
    text = "data.message.value_or(QString())" if message.optional else "data.message"
    return f"::platform::Failure({text}), "


def emit_record_definition(record: Record) -> list[str]:
    name = record.name
    lines = [f"// {name}", ""]

    # Construction from the aggregate.
    lines.append(f"{name}::{name}(Fields fields)")
    lines.append(f"    : {name}(Tag{{}}, Data{{")
    for f in record.fields:
        source = f"fields.{f.ident}"
        if f.has_default:
            expr = f"{source} ? std::move(*{source}) : {default_expr(f)}"
        elif f.optional:
            expr = f"std::move({source})"
        else:
            expr = f"std::move({source}).take()"
        lines.append(f"          .{f.ident} = {expr},")
    lines += ["      }) {}", ""]

    # The one constructor every road goes through, with its checks.
    checks = []
    for f in record.fields:
        key, rec = cpp_string(f.key), "kTypeName"
        if is_real(f.kind):
            checks.append(f"    checks::requireFinite(data_.{f.ident}, {rec}, {key});")
        elif is_pointer(f.kind) and not f.optional:
            checks.append(f"    checks::requirePresent(data_.{f.ident}, {rec}, {key});")
        elif f.kind.form == "list" and is_pointer(f.kind.element):
            checks.append(f"    checks::requireElements(data_.{f.ident}, {rec}, {key});")
    init = f"{failure_base(record)}data_(std::move(data))"
    if checks:
        lines += [f"{name}::{name}(Tag, Data data) : {init} {{", *checks, "}", ""]
    else:
        lines += [f"{name}::{name}(Tag, Data data) : {init} {{}}", ""]

    lines += [
        f"Ptr<{name}> {name}::create(Fields fields) {{",
        f"    return std::make_shared<const {name}>(std::move(fields));",
        "}",
        "",
        f"Ptr<{name}> {name}::fromJson(const ::protocol::Json& json) {{",
        "    const ::protocol::RecordReader in(json, kTypeName);",
        f"    return std::make_shared<const {name}>(Tag{{}}, Data{{",
    ]
    for f in record.fields:
        lines.append(f"        .{f.ident} = {read_expr(f)},")
    lines += ["    });", "}", ""]

    lines += emit_read_text(record)

    lines += [f"::protocol::Json {name}::toJson() const {{", "    ::protocol::RecordWriter out(kClassName);"]
    for f in record.fields:
        lines.append(f"    out.put({cpp_string(f.key)}, data_.{f.ident});")
    lines += ["    return out.take();", "}", ""]

    lines += [f"void {name}::writeJsonText(JsonTextWriter& out) const {{", "    out.openRecord(kClassName);"]
    for f in record.fields:
        lines.append(f"    out.field({cpp_string(f.key)}, data_.{f.ident});")
    lines += ["    out.closeRecord();", "}", "",
              f"std::string {name}::toJsonText() const {{", "    std::string text;", "    JsonTextWriter out(text);",
              "    writeJsonText(out);", "    return text;", "}", ""]
    if not record.own_text:
        lines += [f"QString {name}::toString() const {{", "    const std::string text = toJsonText();",
                  "    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));", "}", ""]

    if record.copy == "patch":
        lines += [f"Ptr<{name}> {name}::copyWith(const Patch& patch) const {{", "    Data data = data_;"]
        for f in record.fields:
            if f.key in record.patch:
                how = "applyOptional" if f.optional else "applyRequired"
                lines.append(f"    patch.{f.ident}.{how}(data.{f.ident});")
        lines += [f"    return std::make_shared<const {name}>(Tag{{}}, std::move(data));", "}", ""]
    if record.copy != "none":
        lines += [f"Ptr<{name}> {name}::deepCopy() const {{", f"    return std::make_shared<const {name}>(Tag{{}}, Data{{"]
        for f in record.fields:
            expr = f"deepCopyOf(data_.{f.ident})" if holds_records(f.kind) else f"data_.{f.ident}"
            lines.append(f"        .{f.ident} = {expr},")
        lines += ["    });", "}", ""]
    return lines


def emit_read_text(record: Record) -> list[str]:
    """R::readText: the members in any order, each read by the type the record
    holds; a missing required field leaves the direct road."""
    name = record.name
    if record.prefix:
        # Another layer routes a prefixed class name: read it its way.
        return [f"Ptr<{name}> {name}::readText(TextRecordReader& in) {{",
                f"    return in.throughTypedDecoding<{name}>();", "}", ""]
    lines = [f"Ptr<{name}> {name}::readText(TextRecordReader& in) {{", "    in.openRecord(kClassName);",
             "    Data data{};"]
    tracked = [f for f in record.fields if not f.optional or f.has_default]
    for f in tracked:
        lines.append(f"    bool seen_{f.ident} = false;")
    lines.append("    while (const auto key = in.nextField()) {")
    for index, f in enumerate(record.fields):
        branch = "if" if index == 0 else "} else if"
        lines.append(f"        {branch} (*key == {cpp_string(f.key)}) {{")
        if f.has_default:
            lines.append(f"            if (in.takeNull()) data.{f.ident} = {default_expr(f)};")
            lines.append(f"            else in.read(data.{f.ident});")
        elif f.optional and is_pointer(f.kind):
            lines.append(f"            in.readNullable(data.{f.ident});")
        else:
            lines.append(f"            in.read(data.{f.ident});")
        if f in tracked:
            lines.append(f"            seen_{f.ident} = true;")
    if record.fields:
        lines += ["        } else {", "            in.skip();", "        }"]
    else:
        lines.append("        in.skip();")
    lines.append("    }")
    for f in tracked:
        if f.has_default:
            lines.append(f"    if (!seen_{f.ident}) data.{f.ident} = {default_expr(f)};")
        else:
            lines.append(f"    if (!seen_{f.ident}) throw TextRecordReader::OffRoad{{}};")
    lines += [f"    return std::make_shared<const {name}>(Tag{{}}, std::move(data));", "}", ""]
    return lines


def emit_source(schema: Schema) -> str:
    stems, includes = referenced(schema)
    own = [f'#include "protocol/models/{schema.stem}.h"', ""]
    others = sorted({f'#include "protocol/models/{stem}.h"' for stem in stems} |
                    {f'#include "{include}"' for include in includes} |
                    {'#include "protocol/models/runtime/deep_copy.h"',
                     '#include "protocol/models/runtime/json_text_writer.h"',
                     '#include "protocol/models/runtime/record_checks.h"',
                     '#include "protocol/models/runtime/record_text_reader.h"',
                     '#include "protocol/record_io.h"'})
    lines = [HEADER_NOTE.format(source=schema.shown), *own, *others, "", "#include <memory>", "#include <utility>", "",
             f"namespace {NAMESPACE} {{", ""]
    for enum in schema.enums:
        if not enum.labels:
            continue
        lines += [f"QString label({enum.name} value) {{", "    switch (value) {"]
        for member, text in zip(enum.members, enum.labels):
            lines.append(f"    case {enum.name}::{enum.ident(member)}: return QStringLiteral({cpp_string(text)});")
        lines += ["    }", "    return {};", "}", ""]
    for record in schema.records:
        lines += emit_record_definition(record)
    lines += [f"}}  // namespace {NAMESPACE}", ""]
    return "\n".join(lines)


def list_forms(schemas: list[Schema]) -> dict[str, str]:
    """Which list forms each named type has: those its fields use (an optional
    list brings the list form with it) and those a record asks for."""
    forms: dict[str, set[str]] = {}
    for schema in schemas:
        for enum in schema.enums:
            forms.setdefault(enum.name, set()).update(enum.forms)
        for record in schema.records:
            forms.setdefault(record.name, set()).update(record.forms)
            for f in record.fields:
                if f.kind.form == "list" and f.kind.element.form == "named":
                    forms.setdefault(f.kind.element.name, set()).add("optional_list" if f.optional else "list")
    result = {}
    for name, wanted in forms.items():
        if "optional_list" in wanted:
            result[name] = "::protocol::ListForms::ListAndNullableList"
        elif "list" in wanted:
            result[name] = "::protocol::ListForms::List"
    return result


def emit_forward(schemas: list[Schema]) -> str:
    lines = [HEADER_NOTE.format(source="the schemas in src/protocol/models/schema"), "#pragma once", "",
             '#include "protocol/models/runtime/record_ptr.h"', "", "#include <span>", "#include <string_view>", "",
             "namespace protocol {",
             "class ClassRegistry;", "}", ""]
    externals: dict[str, list[str]] = {}
    for schema in schemas:
        for external in schema.externals:
            space, _, cls = external.cpp.rpartition("::")
            externals.setdefault(space, []).append(cls)
    for space in sorted(externals):
        lines += [f"namespace {space} {{", *[f"class {cls};" for cls in sorted(externals[space])], "}", ""]
    lines += [f"namespace {NAMESPACE} {{", "", "class JsonTextWriter;", "class TextRecordReader;", ""]
    for schema in schemas:
        lines.append(f"// {schema.shown}")
        lines += [f"enum class {enum.name} : int;" for enum in schema.enums]
        lines += [f"class {record.name};" for record in schema.records]
        lines.append(f"void {group_function(schema)}(::protocol::ClassRegistry& registry);")
        lines.append("")
    lines += [
        "// Installs every group of records and enums into the one Protocol. Call it",
        "// once at start-up, before the first decode and before any thread decodes:",
        "// afterwards the table is only read.",
        "void installRecords();",
        "",
        "// The names of the class-name table, in its order (the order in which",
        "// installRecords() registers them).",
        "[[nodiscard]] std::span<const std::string_view> classNameTable();",
        "",
        f"}}  // namespace {NAMESPACE}",
        "",
    ]
    return "\n".join(lines)


def emit_umbrella(schemas: list[Schema]) -> str:
    lines = [HEADER_NOTE.format(source="the schemas in src/protocol/models/schema"), "#pragma once", ""]
    lines += [f'#include "protocol/models/{schema.stem}.h"' for schema in schemas]
    return "\n".join(lines + [""])


def emit_registration(schemas: list[Schema]) -> str:
    forms = list_forms(schemas)
    lines = [HEADER_NOTE.format(source="the schemas in src/protocol/models/schema"),
             '#include "protocol/models/records.h"', "", '#include "protocol/class_registry.h"',
             '#include "protocol/log_form.h"', '#include "protocol/protocol.h"', "", "#include <array>", "",
             f"namespace {NAMESPACE} {{", ""]
    for schema in schemas:
        lines.append(f"void {group_function(schema)}(::protocol::ClassRegistry& registry) {{")
        for item in [*schema.enums, *schema.records]:
            lines += registration_lines(item, forms)
        lines += ["}", ""]
    order = table_order(schemas)
    given = any(schema.table is not None for schema in schemas)
    names = ",\n".join(f"    {cpp_string(item.name)}" for item in order)
    lines += [f"static constexpr std::array<std::string_view, {len(order)}> kClassNameTable = {{", names, "};", "",
              "std::span<const std::string_view> classNameTable() { return kClassNameTable; }", ""]
    if given:
        lines += ["namespace {", "",
                  "// Every record and enum, in the order of the class-name table.",
                  "void registerInTableOrder(::protocol::ClassRegistry& registry) {"]
        for item in order:
            lines += registration_lines(item, forms)
        lines += ["}", "", "}  // namespace", ""]
        lines += ["void installRecords() {", "    ::protocol::Protocol::installGroup(&registerInTableOrder);"]
    else:
        lines.append("void installRecords() {")
        for schema in schemas:
            if not module_prefix(schema):
                lines.append(f"    ::protocol::Protocol::installGroup(&{group_function(schema)});")
    # A module's records go to that module's own table.
    for schema in schemas:
        if (prefix := module_prefix(schema)):
            lines.append(f"    ::protocol::Protocol::installModuleGroup({cpp_string(prefix)}, &{group_function(schema)});")
    lines.append("}")
    lines += ["", f"}}  // namespace {NAMESPACE}", ""]
    return "\n".join(lines)


def registration_lines(item, forms: dict[str, str]) -> list[str]:
    """What registers one record or enum with a registry."""
    if isinstance(item, Enum):
        options = f"{{.lists = {forms[item.name]}}}" if item.name in forms else ""
        return [f"    registry.addEnum<{item.name}>({options});"]
    options = []
    if item.error:
        options.append(".isError = true")
    if item.name in forms:
        options.append(f".lists = {forms[item.name]}")
    secrets = [cpp_string(f.key) for f in item.fields if f.secret]
    if secrets:
        options.append(f".secretFields = {{{', '.join(secrets)}}}")
    joined = f"{{{', '.join(options)}}}" if options else ""
    lines = [f"    registry.addRecord<{item.name}>({joined});"]
    lengths = [cpp_string(f.key) for f in item.fields if f.length_only]
    if lengths:
        lines.append(f"    ::protocol::registerLengthOnlyFields({item.name}::kClassName, {{{', '.join(lengths)}}});")
    return lines


def outputs(schemas: list[Schema]) -> dict[str, str]:
    files = {}
    for schema in schemas:
        files[f"{schema.stem}.h"] = emit_header(schema)
        files[f"{schema.stem}.cpp"] = emit_source(schema)
    files["records_fwd.h"] = emit_forward(schemas)
    files["records.h"] = emit_umbrella(schemas)
    files["records_registration.cpp"] = emit_registration(schemas)
    return files


def write_if_changed(path: Path, content: str):
    try:
        if path.read_text(encoding="utf-8") == content:
            return
    except OSError:
        pass
    path.parent.mkdir(parents=True, exist_ok=True)
    temporary = path.with_suffix(path.suffix + ".tmp")
    temporary.write_text(content, encoding="utf-8")
    os.replace(temporary, path)


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", type=Path, help="directory of the generated sources")
    parser.add_argument("--check", action="store_true", help="validate the schemas only")
    parser.add_argument("schemas", nargs="+", type=Path)
    args = parser.parse_args(argv)
    if not args.check and not args.out:
        parser.error("--out is needed unless --check is given")

    problems = Problems()
    schemas = load(args.schemas, problems)
    resolve(schemas, problems)
    check_table(schemas, problems)
    if problems.items:
        for item in problems.items:
            print(item, file=sys.stderr)
        print(f"gen_records.py: {len(problems.items)} schema error(s); nothing written", file=sys.stderr)
        return 1
    if args.check:
        return 0
    for name, content in outputs(schemas).items():
        write_if_changed(args.out / name, content)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
