#!/usr/bin/env python3
"""Puts the browser's site together in one folder, ready to serve and to install.

Usage: make_site.py OUT_DIR --page WEB_DIR --build BUILD_DIR --icons ICON_DIR [--label TEXT]

Every file but the page (index.html) and its service worker (sw.js) is named after a hash of
its content, and the page and the web app manifest are rewritten to name them so: a page only
ever asks for the files of its own build, whether they come from the network or the service
worker's cache. The service worker gets the build's version (a hash of all of it) and the list
of its files. OUT_DIR is emptied first. --label goes into the version only (the tests make two
builds from one that way).
"""

import argparse
import hashlib
import json
import shutil
import sys
from pathlib import Path

ICON_SIZES = (192, 512)
ICON_NAME = "org.example.furrow.png"


def hashed(name, content):
    path = Path(name)
    digest = hashlib.sha256(content).hexdigest()[:10]
    return str(path.with_name(f"{path.stem}.{digest}{path.suffix}"))


def rename_references(text, names):
    for plain, final in names.items():
        text = text.replace(f'"{plain}"', f'"{final}"')
    return text


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out_dir", type=Path)
    parser.add_argument("--page", type=Path, required=True, help="web/ of the source tree")
    parser.add_argument("--build", type=Path, required=True, help="where furrow.js, .wasm and .data are")
    parser.add_argument("--icons", type=Path, required=True, help="any/ and maskable/ as furrow_icon writes them")
    parser.add_argument("--label", default="")
    args = parser.parse_args(argv)

    files = {name: (args.build / name).read_bytes() for name in ("furrow.js", "furrow.wasm", "furrow.data")}
    for script in ("site.js", "device.js"):
        files[script] = (args.page / script).read_bytes()
    for kind, prefix in (("any", "furrow"), ("maskable", "furrow-maskable")):
        for size in ICON_SIZES:
            files[f"icons/{prefix}-{size}.png"] = (args.icons / kind / f"{size}x{size}" / "apps" / ICON_NAME).read_bytes()
    names = {name: hashed(name, content) for name, content in files.items()}

    manifest = rename_references((args.page / "manifest.webmanifest").read_text(encoding="utf-8"), names)
    files["manifest.webmanifest"] = manifest.encode()
    names["manifest.webmanifest"] = hashed("manifest.webmanifest", files["manifest.webmanifest"])

    template = (args.page / "index.html").read_text(encoding="utf-8")
    version_source = template.encode() + json.dumps(sorted(names.values())).encode() + args.label.encode()
    version = hashlib.sha256(version_source).hexdigest()[:12]
    # What furrow.js asks for by its plain names, through Module.locateFile (web/site.js).
    located = {plain: names[plain] for plain in ("furrow.wasm", "furrow.data")}
    build = f"<script>window.furrowBuild = {json.dumps({'version': version, 'files': located})};</script>\n"
    page = rename_references(template, names)
    if "</head>" not in page:
        raise SystemExit("make_site: web/index.html has no </head>")
    page = page.replace("</head>", build + "</head>", 1)

    worker = (args.page / "sw.js").read_text(encoding="utf-8")
    if '"@VERSION@"' not in worker or "@FILES@" not in worker:
        raise SystemExit("make_site: web/sw.js has no place for the version or the files")
    cached = ["index.html"] + sorted(names[name] for name in files)
    worker = worker.replace('"@VERSION@"', json.dumps(version)).replace("@FILES@", json.dumps(cached))

    if args.out_dir.exists():
        shutil.rmtree(args.out_dir)
    (args.out_dir / "icons").mkdir(parents=True)
    for name, content in files.items():
        (args.out_dir / names[name]).write_bytes(content)
    (args.out_dir / "index.html").write_text(page, encoding="utf-8")
    (args.out_dir / "sw.js").write_text(worker, encoding="utf-8")
    print(f"site {version}: {len(cached) + 1} files in {args.out_dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
