#!/usr/bin/env python3
"""Zips an installed folder so that the same files always give the same zip, byte for byte.

    python3 tools/package-zip.py --time EPOCH FOLDER OUTPUT.zip

cpack runs it on the folder it installed the program into (cmake/ReproducibleZip.cmake); it also
zips any folder made by `cmake --install`. The zip holds one top-level folder named after the zip
(OUTPUT without ".zip"), as cpack's own zips do, and in it every file of FOLDER and a SHA256SUMS
that lists the SHA-256 of each of them, in the form `sha256sum -c` reads.

What a zip would otherwise take from the machine that makes it is fixed:
- the order: the folders and files sorted by their path;
- the time of every entry: EPOCH (seconds since 1970, UTC; the build passes SOURCE_DATE_EPOCH or
  the commit's time), which a zip holds to the even second and from 1980 on;
- the permissions: 0755 for folders and for files the owner may execute, 0644 for the others,
  stored as Unix modes so that unzip restores them; no owner, no extra fields;
- the compression: deflate at level 9.
"""

import argparse
import hashlib
import os
import stat
import sys
import time
import zipfile

SUMS_NAME = "SHA256SUMS"
UNIX_SYSTEM = 3  # the "made by" system whose high external-attribute bits are a Unix mode
MSDOS_DIRECTORY = 0x10
EARLIEST_ZIP_TIME = (1980, 1, 1, 0, 0, 0)


def entry_time(epoch):
    """The entry time for EPOCH: UTC, to the even second below, no earlier than 1980."""
    stamp = time.gmtime(epoch)[:6]
    stamp = stamp[:5] + (stamp[5] - stamp[5] % 2,)
    return max(stamp, EARLIEST_ZIP_TIME)


def collect(folder):
    """The folders and files below FOLDER as sorted relative POSIX paths, folders ending in '/'."""
    entries = []
    for parent, folders, files in os.walk(folder):
        relative = os.path.relpath(parent, folder)
        prefix = "" if relative == "." else relative.replace(os.sep, "/") + "/"
        entries += [prefix + name + "/" for name in folders]
        for name in files:
            path = os.path.join(parent, name)
            if not os.path.isfile(path) or os.path.islink(path):
                raise SystemExit("package-zip: not a regular file: %s" % path)
            entries.append(prefix + name)
    return sorted(entries)


def make_info(name, date_time, mode):
    info = zipfile.ZipInfo(name, date_time)
    info.create_system = UNIX_SYSTEM
    info.external_attr = mode << 16
    if name.endswith("/"):
        info.external_attr |= MSDOS_DIRECTORY
        info.compress_type = zipfile.ZIP_STORED
    else:
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def file_mode(path):
    return 0o100755 if os.stat(path).st_mode & stat.S_IXUSR else 0o100644


def package(folder, output, epoch):
    date_time = entry_time(epoch)
    top = os.path.basename(output)
    if not top.endswith(".zip"):
        raise SystemExit("package-zip: the output must end in .zip: %s" % output)
    top = top[: -len(".zip")] + "/"
    entries = collect(folder)
    if SUMS_NAME in entries:
        raise SystemExit("package-zip: %s already holds a %s" % (folder, SUMS_NAME))

    contents = {}
    for name in entries:
        if not name.endswith("/"):
            with open(os.path.join(folder, name), "rb") as source:
                contents[name] = source.read()
    sums = "".join("%s  %s\n" % (hashlib.sha256(data).hexdigest(), name)
                   for name, data in sorted(contents.items()))
    entries = sorted(entries + [SUMS_NAME])

    # Written beside the output first, so that a failed run leaves no zip that looks whole.
    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        archive.writestr(make_info(top, date_time, 0o40755), b"")
        for name in entries:
            if name.endswith("/"):
                archive.writestr(make_info(top + name, date_time, 0o40755), b"")
            elif name == SUMS_NAME:
                archive.writestr(make_info(top + name, date_time, 0o100644), sums.encode("ascii"),
                                 compresslevel=9)
            else:
                mode = file_mode(os.path.join(folder, name))
                archive.writestr(make_info(top + name, date_time, mode), contents[name],
                                 compresslevel=9)
    os.replace(partial, output)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--time", type=int, required=True,
                        help="the time of every entry, in seconds since 1970 (UTC)")
    parser.add_argument("folder", help="the installed folder to zip")
    parser.add_argument("output", help="the zip to write; its name names the top-level folder")
    args = parser.parse_args(argv)
    if not os.path.isdir(args.folder):
        parser.error("not a folder: %s" % args.folder)
    package(args.folder, args.output, args.time)


if __name__ == "__main__":
    main(sys.argv[1:])
