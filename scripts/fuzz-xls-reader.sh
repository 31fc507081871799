#!/usr/bin/env bash
# The .xls reader's fuzz target alone: scripts/fuzz-xls-reader.sh [seconds]
# (default 45). See scripts/fuzz.sh.
exec "$(dirname "$0")/fuzz.sh" "${1:-45}" xls_reader
