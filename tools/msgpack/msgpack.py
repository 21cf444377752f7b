#!/usr/bin/env python3
"""Packs the component's message texts into the C++ message block.

Input: a text file of records, one per line, fields separated by tabs:

    id <TAB> kind <TAB> text

Blank lines and lines starting with '#' are skipped. Ids are 1..65535 and
must ascend; kind is 0..3; the text is UTF-8 and taken as it stands (no
escapes). The output is a C++ source that defines the four code tables and
the block of packed records (see foundation/message_text.h for the format).

    msgpack.py messages.txt message_data.cpp          write the source
    msgpack.py --check messages.txt message_data.cpp  exit 1 when it is stale
"""

import sys

# Four code tables of 32 bytes. A symbol 8..39 writes byte symbol-8 of the
# effective table. In table 3 the last two entries are not bytes: symbol 38
# takes the next packed byte literally, symbol 39 a length and that many
# literal bytes. Table 3 holds the UTF-8 pieces of accented Latin letters and
# typographic punctuation so that French text needs no literal runs.
TABLES = [
    b"abcdefghijklmnopqrstuvwxyz .,'%!",
    b"ABCDEFGHIJKLMNOPQRSTUVWXYZ-:()<>",
    b'0123456789/"?;_=+*&#@[]{}$~^|\\`\n',
    bytes([0xC3, 0xC2, 0xA0, 0xA2, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAE,
           0xAF, 0xB4, 0xB9, 0xBB, 0xBC, 0x80, 0x87, 0x88, 0x89, 0x8A,
           0x8E, 0x94, 0x0D, 0x09, 0xE2, 0x99, 0x9C, 0x9D, 0xA6, 0x93,
           0x00, 0x00]),
]
ESCAPE_TABLE = 3
ESCAPE_BYTE = 38   # one literal byte follows
ESCAPE_RUN = 39    # a length byte and that many literal bytes follow
USABLE = [32, 32, 32, 30]

SHIFT = 0          # symbols 0..3: the next symbol uses that table
LOCK = 4           # symbols 4..7: that table until the next lock
FIRST_BYTE = 8

assert all(len(t) == 32 for t in TABLES)


def table_of(byte, table):
    """Index of byte in table, or -1."""
    index = TABLES[table][:USABLE[table]].find(bytes([byte]))
    return index


def tables_with(byte):
    return [t for t in range(4) if table_of(byte, t) >= 0]


class Packer:
    """Turns the bytes of one text into the packed form."""

    def __init__(self):
        self.out = bytearray()
        self.group = []      # symbols waiting to fill a pair
        self.locked = 0

    def emit_group(self, pad):
        """Writes the pending symbols as a pair (padded)."""
        symbols = self.group + [pad] * (3 - len(self.group))
        value = symbols[0] * 1600 + symbols[1] * 40 + symbols[2]
        w = value + 256
        b0 = (w - 1) // 255
        b1 = w - 255 * b0
        assert 1 <= b0 <= 255 and 1 <= b1 <= 255
        self.out += bytes([b0, b1])
        self.group = []

    def symbol(self, s):
        assert 0 <= s <= 39
        self.group.append(s)
        if len(self.group) == 3:
            self.emit_group(0)

    def escape(self, literal):
        """Literal bytes through table 3's escapes."""
        while literal:
            chunk = literal[:255]
            literal = literal[255:]
            if self.locked != ESCAPE_TABLE:
                self.symbol(SHIFT + ESCAPE_TABLE)
            if len(chunk) == 1:
                self.symbol(ESCAPE_BYTE)
            else:
                self.symbol(ESCAPE_RUN)
            # The escape ends its pair: the rest of the pair is dropped.
            if self.group:
                self.emit_group(0)
            if len(chunk) > 1:
                self.out.append(len(chunk))
            self.out += chunk

    def pack(self, data):
        i = 0
        n = len(data)
        while i < n:
            byte = data[i]
            homes = tables_with(byte)
            if not homes:
                j = i
                while j < n and not tables_with(data[j]):
                    j += 1
                self.escape(data[i:j])
                i = j
                continue
            if self.locked in homes:
                self.symbol(FIRST_BYTE + table_of(byte, self.locked))
                i += 1
                continue
            # Lock the table when the next bytes stay in it, else shift once.
            table = homes[0]
            run = 1
            while i + run < n and table_of(data[i + run], table) >= 0 \
                    and table_of(data[i + run], self.locked) < 0:
                run += 1
            if run >= 2:
                self.symbol(LOCK + table)
                self.locked = table
            else:
                self.symbol(SHIFT + table)
            self.symbol(FIRST_BYTE + table_of(byte, table))
            i += 1
        if len(self.group) == 1:
            # One symbol left: a single byte holding symbol + 1.
            self.out.append(self.group[0] + 1)
            self.group = []
        elif self.group:
            # Pad with a re-lock of the current table: it writes nothing.
            self.emit_group(LOCK + self.locked)
        return bytes(self.out)


def unpack(packed):
    """The reference unpacker, used to check every packed text."""
    out = bytearray()
    locked, shift = 0, None
    i, n = 0, len(packed)

    def handle(s, rest_of_pair_allowed):
        nonlocal locked, shift, i
        if s > 39:
            raise ValueError("symbol out of range")
        if s < 4:
            shift = s
            return False
        if s < 8:
            locked, shift = s - 4, None
            return False
        table = shift if shift is not None else locked
        shift = None
        if table == ESCAPE_TABLE and s >= ESCAPE_BYTE:
            if s == ESCAPE_BYTE:
                out.append(packed[i])
                i += 1
            else:
                length = packed[i]
                out.extend(packed[i + 1:i + 1 + length])
                i += 1 + length
            return True
        out.append(TABLES[table][s - FIRST_BYTE])
        return False

    while n - i >= 2:
        b0, b1 = packed[i], packed[i + 1]
        i += 2
        if b0 == 0 or b1 == 0:
            raise ValueError("zero byte in a pair")
        v = 255 * b0 + b1 - 256
        for s in (v // 1600, (v % 1600) // 40, v % 40):
            if handle(s, True):
                break
    if n - i == 1:
        handle(packed[i] - 1, False)
    return bytes(out)


def read_records(path):
    records = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split("\t", 2)
            if len(parts) != 3:
                sys.exit(f"{path}:{number}: expected id, kind and text separated by tabs")
            ident, kind, text = int(parts[0]), int(parts[1]), parts[2]
            if not 1 <= ident <= 0xFFFF or not 0 <= kind <= 3:
                sys.exit(f"{path}:{number}: id or kind out of range")
            if records and ident <= records[-1][0]:
                sys.exit(f"{path}:{number}: ids must ascend")
            records.append((ident, kind, text))
    return records


def build_block(records):
    block = bytearray()
    for ident, kind, text in records:
        data = text.encode("utf-8")
        packed = Packer().pack(data)
        if unpack(packed) != data:
            sys.exit(f"message {ident}: packing does not round-trip")
        length = 7 + len(packed)
        if length > 0xFFFF:
            sys.exit(f"message {ident}: text too long")
        block += length.to_bytes(2, "little") + ident.to_bytes(2, "little")
        block.append(kind)  # UTF-8 text: bit 6 clear
        block += len(packed).to_bytes(2, "little") + packed
    block += (0).to_bytes(2, "little")
    return bytes(block)


def hex_rows(data, indent="    ", per_row=16):
    rows = []
    for k in range(0, len(data), per_row):
        rows.append(indent + ", ".join(f"0x{b:02X}" for b in data[k:k + per_row]) + ",")
    return "\n".join(rows)


def render(records, block):
    lines = [
        "// Generated by tools/msgpack/msgpack.py from foundation/messages.txt.",
        "// Do not edit: change the text file and run the packer again.",
        '#include "foundation/message_data.h"',
        "",
        "namespace vl {",
        "",
        "const uint8_t kMessageCodeTables[4][32] = {",
    ]
    for table in TABLES:
        lines.append("    {")
        lines.append(hex_rows(table, indent="        "))
        lines.append("    },")
    lines += [
        "};",
        "",
        f"// {len(records)} records, ids {records[0][0]} to {records[-1][0]}, then the end mark.",
        "const uint8_t kMessageBlock[] = {",
        hex_rows(block),
        "};",
        "",
        "const size_t kMessageBlockSize = sizeof(kMessageBlock);",
        f"const uint32_t kMessageRecordCount = {len(records)};",
        "",
        "}  // namespace vl",
        "",
    ]
    return "\n".join(lines)


def main(argv):
    check = False
    if argv and argv[0] == "--check":
        check = True
        argv = argv[1:]
    if len(argv) != 2:
        sys.exit(__doc__)
    records = read_records(argv[0])
    if not records:
        sys.exit("no records")
    source = render(records, build_block(records))
    if check:
        try:
            with open(argv[1], encoding="utf-8") as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current != source:
            print(f"{argv[1]} is out of date; run {sys.argv[0]} {argv[0]} {argv[1]}")
            return 1
        return 0
    with open(argv[1], "w", encoding="utf-8") as f:
        f.write(source)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
