# Positions of the shipped interface, for the real-window scripts: every one
# is in window pixels, a window's corner plus the object's own. Needs $ui (the
# interface file) and $data (the data folder, for the state names).
# shellcheck shell=bash

# Screen corner of a field: FIELD_AT WINDOW FIELD.
field_at() {
  awk -v win="$1" -v want="$2" '
    $1 == "WINDOW" { inside = substr($2, 2) == win; wx = $3; wy = $4 }
    inside && $1 == "FIELD" && substr($2, 2) == want { print wx + $3, wy + $4; exit }' "$ui"
}
# Middle of a button, found by name in any window.
button_at() {
  awk -v want="$1" '
    $1 == "WINDOW" { wx = $3; wy = $4 }
    $1 ~ /^BUTTONS?$/ && tolower(substr($2, 2)) == tolower(want) {
      sub(/^[^|]*\|[^|]*\| */, "")   # name and label; the rectangle follows
      print wx + $1 + int($3 / 2), wy + $2 + int($4 / 2); exit
    }' "$ui"
}
# Middle of an item of a popup menu: rows of 15 pixels from 3 below its top.
menu_item_at() {
  awk -v pop="$1" -v want="$2" '
    $1 == "POPUP" { inside = substr($2, 2) == pop; px = $3; py = $4; n = 0; next }
    inside && $1 == "PLABEL" { if (substr($2, 2) == want) { print px + 40, py + 10 + 15 * n; exit } n++ }' "$ui"
}
# A state's label point (inside the state) on a map drawn at a field.
state_at() {
  local corner
  corner=$(field_at "$1" "$2")
  awk -F'\t' -v want="$3" -v corner="$corner" '
    BEGIN { split(corner, c, " ") }
    $2 == want { print c[1] + $4, c[2] + $5; exit }' "$data/STNAMES.DAT"
}

