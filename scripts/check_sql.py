#!/usr/bin/env python3
"""Fails when SQL or API that only SQLite understands appears above src/data.

Everything engine-specific lives in src/data (the Engine classes); the
layers above speak SQL that runs on SQLite and PostgreSQL alike.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# (pattern, what it is); matched case-sensitively on code lines.
WORDS = [
    (r"\bPRAGMA\s", "PRAGMA"),
    (r"sqlite_master|sqlite_schema|sqlite_sequence", "SQLite catalogue"),
    (r"last_insert_rowid", "last_insert_rowid()"),
    (r"lastInsertId\s*\(", "lastInsertId() (no key on PostgreSQL)"),
    (r"\"QSQLITE\"|QSQLITE_", "the SQLite driver"),
    (r"BEGIN\s+(IMMEDIATE|EXCLUSIVE|DEFERRED)", "SQLite transaction kind"),
    (r"\b(group_concat|julianday|strftime|ifnull|instr|printf)\s*\(", "SQLite function"),
    (r"\bAUTOINCREMENT\b", "AUTOINCREMENT"),
    (r"\bGLOB\b", "GLOB"),
    (r"#\s*include\s*<sqlite3\.h>", "the SQLite library"),
]


def main() -> int:
    faults = []
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix not in {".cpp", ".h"}:
            continue
        rel = path.relative_to(ROOT)
        if rel.parts[1] == "data":
            continue
        for no, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            code = line.split("//", 1)[0]
            for pattern, what in WORDS:
                if re.search(pattern, code, re.IGNORECASE if what == "SQLite function" else 0):
                    faults.append(f"{rel}:{no}: {what} outside src/data: {line.strip()}")
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} engine-specific place(s) above the data layer")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
