#!/usr/bin/env bash
# Fails when a man page and its program's --help name different options, so
# the two cannot drift apart.
#   check-options.sh PAGE.1 PROGRAM [COMMAND...]
# With COMMANDs, each command's own --help is read as well (kiv7000-tool).
set -euo pipefail
page="$1" program="$2"
shift 2

options() { grep -oE -- '(^|[^A-Za-z0-9-])--[a-z][a-z0-9-]*' | grep -oE -- '--[a-z0-9-]+' | sort -u; }

help=$("$program" --help)
for command in "$@"; do help+=$'\n'$("$program" "$command" --help); done
from_help=$(options <<<"$help")
from_page=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page" | options)

if [ "$from_help" != "$from_page" ]; then
  echo "$page and $(basename "$program") --help differ (< help only, > page only):"
  diff <(echo "$from_help") <(echo "$from_page") | grep '^[<>]'
  exit 1
fi
