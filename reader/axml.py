"""Reads a compiled (binary) Android XML file far enough to find where its values sit.

Layout: an 8-byte file header (type 0x0003), a string pool chunk (0x0001), a resource map
and then the XML node chunks; start-element chunks (0x0102) carry 20-byte attributes whose
typed value ends with a 4-byte data word.
"""
import struct

RES_XML_TYPE = 0x0003
RES_STRING_POOL_TYPE = 0x0001
RES_XML_START_ELEMENT_TYPE = 0x0102
UTF8_FLAG = 0x100
NO_INDEX = 0xFFFFFFFF
TYPE_STRING = 0x03
TYPE_INT_DEC = 0x10


class Attribute:
    def __init__(self, namespace, name, raw_value, data_type, data, data_offset):
        self.namespace = namespace
        self.name = name
        self.raw_value = raw_value
        self.data_type = data_type
        self.data = data
        self.data_offset = data_offset  # byte offset of the 4-byte data word in the file


class Element:
    def __init__(self, name, attributes):
        self.name = name
        self.attributes = attributes

    def attribute(self, name):
        found = [a for a in self.attributes if a.name == name]
        if len(found) != 1:
            raise ValueError(f"<{self.name}> has {len(found)} attributes named {name}")
        return found[0]


def _pool_lengths_utf8(data, pos):
    def one(pos):
        value = data[pos]
        if value & 0x80:
            return ((value & 0x7F) << 8) | data[pos + 1], pos + 2
        return value, pos + 1
    _, pos = one(pos)
    length, pos = one(pos)
    return length, pos


def read_string_pool(data, start):
    kind, header_size, size, count, _styles, flags, strings_start, _ = struct.unpack_from("<HHIIIIII", data, start)
    if kind != RES_STRING_POOL_TYPE:
        raise ValueError("string pool expected")
    offsets = struct.unpack_from(f"<{count}I", data, start + header_size)
    strings = []
    for offset in offsets:
        pos = start + strings_start + offset
        if flags & UTF8_FLAG:
            length, pos = _pool_lengths_utf8(data, pos)
            strings.append(data[pos:pos + length].decode("utf-8"))
        else:
            length = struct.unpack_from("<H", data, pos)[0]
            pos += 2
            if length & 0x8000:
                length = ((length & 0x7FFF) << 16) | struct.unpack_from("<H", data, pos)[0]
                pos += 2
            strings.append(data[pos:pos + 2 * length].decode("utf-16-le"))
    return strings, start + size


def read(data):
    """Gives (strings, elements) of a compiled XML file, elements in document order."""
    kind, header_size, size = struct.unpack_from("<HHI", data, 0)
    if kind != RES_XML_TYPE or size != len(data):
        raise ValueError("not a compiled XML file")
    strings, pos = read_string_pool(data, header_size)
    elements = []
    while pos < len(data):
        kind, header_size, size = struct.unpack_from("<HHI", data, pos)
        if size < 8 or pos + size > len(data):
            raise ValueError(f"bad chunk at {pos}")
        if kind == RES_XML_START_ELEMENT_TYPE:
            body = pos + header_size
            _ns, name, attr_start, attr_size, attr_count = struct.unpack_from("<IIHHH", data, body)
            attributes = []
            for i in range(attr_count):
                at = body + attr_start + i * attr_size
                ns, attr_name, raw, _size, _res0, data_type, value = struct.unpack_from("<IIIHBBI", data, at)
                attributes.append(Attribute(None if ns == NO_INDEX else strings[ns], strings[attr_name],
                                            raw, data_type, value, at + 16))
            elements.append(Element(strings[name], attributes))
        pos += size
    return strings, elements


def string_references(elements):
    """How often each string index is used as an attribute value."""
    counts = {}
    for element in elements:
        for a in element.attributes:
            for index in {a.raw_value, a.data if a.data_type == TYPE_STRING else NO_INDEX}:
                if index != NO_INDEX:
                    counts[index] = counts.get(index, 0) + 1
    return counts


def template_numbers(data):
    """The positions a build rewrites in a compiled reader manifest.

    Each of the four strings must belong to its one attribute alone, so that rewriting it
    changes nothing else (the pool shares equal texts)."""
    _strings, elements = read(data)

    def single(tag):
        found = [e for e in elements if e.name == tag]
        if len(found) != 1:
            raise ValueError(f"the manifest needs exactly one <{tag}>")
        return found[0]

    manifest, application, activity = single("manifest"), single("application"), single("activity")
    version_code = manifest.attribute("versionCode")
    if version_code.data_type != TYPE_INT_DEC:
        raise ValueError("versionCode must be a plain integer")
    target_sdk = single("uses-sdk").attribute("targetSdkVersion")
    if target_sdk.data_type != TYPE_INT_DEC:
        raise ValueError("targetSdkVersion must be a plain integer")
    numbers = {
        "packageIndex": manifest.attribute("package").raw_value,
        "versionNameIndex": manifest.attribute("versionName").raw_value,
        "appIndex": application.attribute("label").raw_value,
        "showIndex": activity.attribute("label").raw_value,
        "versionCodePosition": version_code.data_offset,
        "targetSdkPosition": target_sdk.data_offset,
    }
    indices = [numbers[k] for k in ("packageIndex", "versionNameIndex", "appIndex", "showIndex")]
    if NO_INDEX in indices or len(set(indices)) != 4:
        raise ValueError(f"the four rewritten strings must be distinct literal texts: {indices}")
    uses = string_references(elements)
    shared = [i for i in indices if uses.get(i, 0) != 1]
    if shared:
        raise ValueError(f"strings {shared} are used by more than one attribute")
    return numbers


def _utf8_length(n):
    return bytes([0x80 | (n >> 8), n & 0xFF]) if n > 0x7F else bytes([n])


def with_utf8_pool(data):
    """The same file with its string pool (without styles) re-encoded as UTF-8."""
    strings, pool_end = read_string_pool(data, 8)
    if struct.unpack_from("<I", data, 8 + 12)[0]:
        raise ValueError("pools with styles are not converted")
    body = bytearray()
    offsets = []
    for text in strings:
        offsets.append(len(body))
        encoded = text.encode("utf-8")
        body += _utf8_length(len(text.encode("utf-16-le")) // 2) + _utf8_length(len(encoded)) + encoded + b"\0"
    while len(body) % 4:
        body.append(0)
    header_size = 28
    strings_start = header_size + 4 * len(strings)
    pool = struct.pack("<HHIIIIII", RES_STRING_POOL_TYPE, header_size, strings_start + len(body), len(strings), 0,
                       UTF8_FLAG, strings_start, 0)
    pool += struct.pack(f"<{len(strings)}I", *offsets) + body
    out = bytearray(data[:8]) + pool + data[pool_end:]
    struct.pack_into("<I", out, 4, len(out))
    return bytes(out)


if __name__ == "__main__":
    # axml.py numbers FILE | strings FILE | utf8 FILE OUT   (used by the template tests)
    import json
    import sys
    command, path = sys.argv[1], sys.argv[2]
    content = open(path, "rb").read()
    if command == "numbers":
        print(json.dumps(template_numbers(content)))
    elif command == "strings":
        print(json.dumps(read(content)[0], ensure_ascii=False))
    elif command == "utf8":
        open(sys.argv[3], "wb").write(with_utf8_pool(content))
    else:
        sys.exit(f"unknown command {command}")
