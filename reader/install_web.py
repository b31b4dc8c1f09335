#!/usr/bin/env python3
"""Puts the HTML reader (res/raw) and the PDF renderer (pdfjs) into both template folders.

Usage: install_web.py READER_DIR WORK_DIR RESOURCES_DIR TEMPLATE...
The files come from `node READER_DIR/stage-web.mjs WORK_DIR/web`; while that script does not
exist a one-page placeholder reader stands in and pdfjs stays empty.
"""
import re
import shutil
import subprocess
import sys
from pathlib import Path

RAW_NAME = re.compile(r"^[a-z0-9_.]+$")


def stage(reader_dir, out):
    if out.exists():
        shutil.rmtree(out)
    script = reader_dir / "stage-web.mjs"
    if script.exists():
        result = subprocess.run(["node", str(script), str(out)], cwd=reader_dir.parent,
                                capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"{script} failed:\n{result.stdout}{result.stderr}")
    else:
        (out / "raw").mkdir(parents=True)
        shutil.copy(reader_dir / "android" / "fallback" / "index.html", out / "raw" / "index.html")
    (out / "pdfjs").mkdir(parents=True, exist_ok=True)
    raw = out / "raw"
    if not (raw / "index.html").is_file():
        sys.exit(f"{raw}/index.html is missing")
    for entry in raw.iterdir():
        # res/raw is flat and Android resource names allow only these characters.
        if not entry.is_file() or not RAW_NAME.match(entry.name):
            sys.exit(f"{entry}: res/raw takes only files named [a-z0-9_.]")


def install(staged, template):
    for part, source in (("res/raw", staged / "raw"), ("pdfjs", staged / "pdfjs")):
        target = template / part
        if target.exists():
            shutil.rmtree(target)
        shutil.copytree(source, target)
    # Where the renderer used to be: Android reads lib/<name>/ as native code.
    shutil.rmtree(template / "lib", ignore_errors=True)


def main():
    reader_dir, work, resources = (Path(a).resolve() for a in sys.argv[1:4])
    staged = work / "web"
    stage(reader_dir, staged)
    for name in sys.argv[4:]:
        install(staged, resources / name)


if __name__ == "__main__":
    main()
