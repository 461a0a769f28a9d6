#!/usr/bin/env bash
# Builds the font generator and regenerates console/hmi/CHMIFontTable.cpp.
# Needs libfreetype-dev, fonts-dejavu-core and xfonts-base (only to regenerate).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
g++ -std=c++20 -O2 -Wall -Wextra -o "$out/kq_fontgen" tools/fontgen/kq_fontgen.cpp $(pkg-config --cflags --libs freetype2)
"$out/kq_fontgen" console/hmi/CHMIFontTable.cpp
rm -rf "$out"
echo "wrote console/hmi/CHMIFontTable.cpp"
