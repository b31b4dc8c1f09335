#!/bin/bash
# Makes the sample magazine in FOLDER: the project file, its pictures and the PDF brochure with
# links, all drawn by Ghostscript from the PostScript beside this script.
#   bash samples/magazine/make-sample.sh /tmp/quirell-sample
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:?usage: make-sample.sh FOLDER}"
mkdir -p "$out"
gs_run() { gs -q -dNOPAUSE -dBATCH -dSAFER "$@"; }

gs_run -sDEVICE=png16m -r48 -sOutputFile="$out/picture-%d.png" "$here/pictures.ps"
mv "$out/picture-1.png" "$out/cover.png"
mv "$out/picture-2.png" "$out/page1.png"
mv "$out/picture-3.png" "$out/page2.png"
gs_run -sDEVICE=pdfwrite -sOutputFile="$out/brochure.pdf" "$here/brochure.ps"
gs_run -sDEVICE=png16m -r48 -sOutputFile="$out/brochure-%d.png" "$out/brochure.pdf"
cp "$here/magazine.xml" "$out/magazine.xml"
echo "Sample magazine in $out/magazine.xml"
