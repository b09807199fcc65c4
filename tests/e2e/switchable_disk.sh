#!/bin/sh
# A small tmpfs at DIR that a watcher remounts read-only or writable again
# when a test asks: a file DIR.ro or DIR.rw appears beside it, the watcher
# remounts and removes the file (a failed remount leaves its error in
# DIR.ro.failed or DIR.rw.failed first). A Windows program under Wine cannot
# remount; the watcher, on the Linux side and as root, can.
#   switchable_disk.sh start DIR   mount it and start the watcher
#   switchable_disk.sh stop DIR    end the watcher (by the id it left) and unmount
set -u
action=$1 dir=$2
watcher=$dir.watcher

case $action in
start)
    mkdir -p "$dir" || exit 1
    [ -f "$watcher" ] && kill "$(cat "$watcher")" 2>/dev/null
    mountpoint -q "$dir" && umount "$dir"
    mount -t tmpfs -o size=2m tmpfs "$dir" || exit 1
    rm -f "$dir".ro* "$dir".rw*
    # Detached from this test's output, or CTest would wait for it.
    setsid sh "$0" watch "$dir" </dev/null >/dev/null 2>&1 &
    echo $! >"$watcher"
    ;;
watch)
    # Until the disk is unmounted, or an hour at most.
    ticks=0
    while [ $ticks -lt 72000 ] && mountpoint -q "$dir"; do
        for mode in ro rw; do
            if [ -e "$dir.$mode" ]; then
                mount -o "remount,$mode" "$dir" 2>"$dir.$mode.failed" && rm -f "$dir.$mode.failed"
                rm -f "$dir.$mode"
            fi
        done
        sleep 0.05
        ticks=$((ticks + 1))
    done
    ;;
stop)
    [ -f "$watcher" ] && kill "$(cat "$watcher")" 2>/dev/null
    rm -f "$watcher" "$dir".ro* "$dir".rw*
    umount "$dir"
    ;;
esac
