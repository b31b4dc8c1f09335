#!/usr/bin/env python3
"""Builds the compiled part of both reader templates and the numbers the program needs.

For each template: the manifest and resources compiled by aapt against framework-res.apk, the
shell's smali assembled into classes.dex and enciphered into the code file, and the template
folder's res/drawable, res/layout, resources.arsc, code file and AndroidManifest.xml.
res/raw and pdfjs (the HTML reader and the PDF renderer) come from install_web.py.
Then writes a C++ header with, per template, the code file's name and MD5 and the positions
of the four rewritten strings, of the version code and of the target SDK level in the compiled
manifest.
"""
import argparse
import hashlib
import re
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import axml  # noqa: E402
import make_icons  # noqa: E402

CODE_FILE = "classes.dat"
# The program deciphers the code file with this key; the header carries it to the C++ side.
CODE_KEY = bytes([0x51, 0x72, 0x2E, 0x9B, 0x0C, 0x6D, 0xE4, 0x37, 0xA8, 0x15, 0xF2])

# Template folder -> what its manifest adds to the common one. The ad variant is marked so
# the reader and tools can tell the two apart; both may reach the network for web media.
VARIANTS = {
    "Tessaly": {"EXTRA_PERMISSIONS": "", "EXTRA_META": ""},
    "TessalyAdMob": {
        "EXTRA_PERMISSIONS": '<uses-permission android:name="android.permission.ACCESS_NETWORK_STATE" />',
        "EXTRA_META": '<meta-data android:name="net.quirell.reader.ADS" android:value="banner" />',
    },
}


def rc4(key, data):
    if not 1 <= len(key) <= 256:
        raise ValueError("RC4: Invalid key length")
    state = list(range(256))
    j = 0
    for i in range(256):
        j = (j + state[i] + key[i % len(key)]) & 0xFF
        state[i], state[j] = state[j], state[i]
    out = bytearray(len(data))
    i = j = 0
    for n, byte in enumerate(data):
        i = (i + 1) & 0xFF
        j = (j + state[i]) & 0xFF
        state[i], state[j] = state[j], state[i]
        out[n] = byte ^ state[(state[i] + state[j]) & 0xFF]
    return bytes(out)


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))} failed:\n{result.stdout}{result.stderr}")


def resource_ids(gen_dir):
    """Resource ids aapt gave, as {"layout.reader": 0x7f030000, ...}."""
    ids = {}
    for r_java in gen_dir.rglob("R.java"):
        kind = None
        for line in r_java.read_text().splitlines():
            m = re.match(r"\s*public static final class (\w+)", line)
            if m:
                kind = m.group(1)
            m = re.match(r"\s*public static final int (\w+)=(0x[0-9a-fA-F]+);", line)
            if m and kind:
                ids[f"{kind}.{m.group(1)}"] = int(m.group(2), 16)
    return ids


def compile_resources(args, work, name, extra):
    variant_dir = work / name
    if variant_dir.exists():
        shutil.rmtree(variant_dir)
    (variant_dir / "gen").mkdir(parents=True)
    text = (args.source / "AndroidManifest.xml").read_text()
    for key, value in extra.items():
        text = text.replace(f"@{key}@", value)
    manifest = variant_dir / "AndroidManifest.xml"
    manifest.write_text(text)
    package = variant_dir / "resources.ap_"
    run([args.aapt, "package", "-f", "-M", manifest, "-S", work / "res", "-I", args.framework,
         "-F", package, "-J", variant_dir / "gen"])
    return package, resource_ids(variant_dir / "gen")


def assemble_shell(args, work, ids):
    smali_dir = work / "smali"
    if smali_dir.exists():
        shutil.rmtree(smali_dir)
    names = {"LAYOUT_READER": "layout.reader", "ID_WEB": "id.web", "ID_LOADING": "id.loading"}
    for source in (args.source / "smali").rglob("*.smali"):
        text = source.read_text()
        for placeholder, resource in names.items():
            text = text.replace(f"@{placeholder}@", f"0x{ids[resource]:08x}")
        if re.search(r"@[A-Z_]+@", text):
            sys.exit(f"{source}: unresolved placeholder")
        target = smali_dir / source.relative_to(args.source / "smali")
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text)
    dex = work / "classes.dex"
    run(["java", "-cp", args.smali_jar, "org.jf.smali.Main", "assemble", "--api", "21", "-o", dex, smali_dir])
    return dex


def replace_tree(folder):
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)


def install_template(package, code, target):
    """Writes the compiled entries into the template folder, leaving res/raw and pdfjs alone."""
    target.mkdir(parents=True, exist_ok=True)
    replace_tree(target / "res" / "drawable")
    replace_tree(target / "res" / "layout")
    with zipfile.ZipFile(package) as apk:
        for entry in apk.namelist():
            if entry in ("AndroidManifest.xml", "resources.arsc") or entry.startswith(("res/drawable/", "res/layout/")):
                out = target / entry
                out.parent.mkdir(parents=True, exist_ok=True)
                out.write_bytes(apk.read(entry))
    (target / CODE_FILE).write_bytes(code)
    (target / "res" / "raw").mkdir(exist_ok=True)
    (target / "pdfjs").mkdir(exist_ok=True)


def header_text(records):
    lines = [
        "#pragma once",
        "// Generated by reader/build_templates.py from the compiled reader templates; do not edit.",
        "",
        "#include <array>",
        "",
        "namespace TemplateNumbers {",
        "",
        "struct TTemplateRecord {",
        "    const char *folder;",
        "    const char *codeFile;",
        "    const char *codeMd5;",
        "    int packageIndex;",
        "    int appIndex;",
        "    int showIndex;",
        "    int versionNameIndex;",
        "    int versionCodePosition;",
        "    int targetSdkPosition;",
        "};",
        "",
    ]
    for name, n in records.items():
        lines.append(
            f'inline constexpr TTemplateRecord {name}{{"{name}", "{CODE_FILE}", "{n["md5"]}", '
            f'{n["packageIndex"]}, {n["appIndex"]}, {n["showIndex"]}, {n["versionNameIndex"]}, '
            f'{n["versionCodePosition"]}, {n["targetSdkPosition"]}}};')
    key = ", ".join(f"0x{b:02x}" for b in CODE_KEY)
    lines += ["", f"inline constexpr std::array<unsigned char, {len(CODE_KEY)}> CodeFileKey{{{key}}};",
              "", "} // namespace TemplateNumbers", ""]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", type=Path, required=True, help="reader/android")
    parser.add_argument("--work", type=Path, required=True)
    parser.add_argument("--resources", type=Path, required=True, help="program folder's Resources/")
    parser.add_argument("--header", type=Path, required=True)
    parser.add_argument("--framework", type=Path, required=True)
    parser.add_argument("--smali-jar", required=True)
    parser.add_argument("--aapt", default="aapt")
    args = parser.parse_args()

    work = args.work
    work.mkdir(parents=True, exist_ok=True)
    replace_tree(work / "res")
    shutil.copytree(args.source / "res", work / "res", dirs_exist_ok=True)
    make_icons.main_into(work / "res" / "drawable")

    compiled = {name: compile_resources(args, work, name, extra) for name, extra in VARIANTS.items()}
    ids = {tuple(sorted(i.items())) for _, i in compiled.values()}
    if len(ids) != 1:
        sys.exit("the templates' resource ids differ; they must share one shell")
    dex = assemble_shell(args, work, next(iter(compiled.values()))[1])
    code = rc4(CODE_KEY, dex.read_bytes())

    records = {}
    for name, (package, _) in compiled.items():
        install_template(package, code, args.resources / name)
        numbers = axml.template_numbers((args.resources / name / "AndroidManifest.xml").read_bytes())
        numbers["md5"] = hashlib.md5(code).hexdigest()
        records[name] = numbers

    text = header_text(records)
    if not args.header.exists() or args.header.read_text() != text:
        args.header.write_text(text)


if __name__ == "__main__":
    main()
