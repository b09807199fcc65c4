#!/bin/sh
# Without a display no window can be made: the host must end with status 4
# and say why on its standard error, not end in silence. DISPLAY is taken
# from the Linux side, where Wine's X driver reads it.
host=$1
error=$(env -u DISPLAY wine "$host" --print-only 2>&1 >/dev/null </dev/null)
status=$?
if [ "$status" -ne 4 ]; then
    echo "status $status, not 4; standard error: $error"
    exit 1
fi
case $error in
*"is there a display?"*) echo "status 4: $error" ;;
*) echo "standard error says nothing of the display: '$error'"; exit 1 ;;
esac
