#!/usr/bin/python3
"""Every relative link of the manual resolves.

check_links.py ROOT
    checks README.md and every Markdown file under docs/ of the source tree
    ROOT: each relative link names a file or folder that exists, and a link
    with an anchor (`cadhost.md#memory`, `#the-grid`) names a heading of that
    Markdown file as GitHub makes its anchors. Links into the build folder
    (`build/release/sample/data/平面.svg`) are files the demo writes: they
    must lie in build/release/, where scripts/demo puts them, and are not
    looked for. Prints each broken link with its file and line; exit status 1
    when there is one.
check_links.py --self-test
    runs the checker over small manuals of its own, broken and sound.
"""
import os
import re
import sys
import tempfile

FENCE = re.compile(r"^( {0,3})(```|~~~)")
# An inline link or image: [text](target) or ![alt](target); the text may run
# over a line end.
LINK = re.compile(r"!?\[([^\]]*)\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
CODE_SPAN = re.compile(r"(`+)(.+?)\1", re.S)
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")


def without_code(text):
    """The text with fenced blocks and code spans blanked out (their line
    breaks kept, so that line numbers stay right)."""
    lines, out, fenced = text.split("\n"), [], None
    for line in lines:
        m = FENCE.match(line)
        if fenced:
            if m and m.group(2) == fenced:
                fenced = None
            out.append("")
            continue
        if m:
            fenced = m.group(2)
            out.append("")
            continue
        out.append(line)
    joined = "\n".join(out)
    return CODE_SPAN.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), joined)


def slug(heading):
    """GitHub's anchor of a heading: its text without inline markup, lower
    case, every character that is no letter, digit, blank, hyphen or
    underscore left out, blanks made hyphens."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = text.replace("`", "").replace("*", "")
    text = text.strip().lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def anchors(path):
    """The anchors of a Markdown file's headings; a repeated one numbered
    -1, -2, ... as GitHub numbers them."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    seen, result = {}, set()
    fenced = None
    for line in text.split("\n"):
        m = FENCE.match(line)
        if fenced:
            if m and m.group(2) == fenced:
                fenced = None
            continue
        if m:
            fenced = m.group(2)
            continue
        h = HEADING.match(line)
        if not h:
            continue
        base = slug(h.group(2))
        n = seen.get(base, 0)
        seen[base] = n + 1
        result.add(base if n == 0 else f"{base}-{n}")
    return result


def manual_files(root):
    files = [os.path.join(root, "README.md")]
    docs = os.path.join(root, "docs")
    for folder, _, names in os.walk(docs):
        files += [os.path.join(folder, n) for n in sorted(names) if n.endswith(".md")]
    return [f for f in files if os.path.isfile(f)]


def check(root):
    """The broken links of the manual under root, as "file:line: message"."""
    root = os.path.realpath(root)
    build = os.path.join(root, "build")
    demo_outputs = os.path.join(build, "release")
    problems, anchor_cache = [], {}
    for path in manual_files(root):
        with open(path, encoding="utf-8") as f:
            text = without_code(f.read())
        where = os.path.relpath(path, root)
        for m in LINK.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            target = m.group(2)
            if not target:
                problems.append(f"{where}:{line}: a link without a target")
                continue
            if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", target):
                continue  # http:, https:, mailto:: not relative
            file_part, _, anchor = target.partition("#")
            if file_part.startswith("/"):
                problems.append(f"{where}:{line}: {target} is no relative link")
                continue
            dest = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
            if dest != root and not dest.startswith(root + os.sep):
                problems.append(f"{where}:{line}: {target} lies outside the source tree")
                continue
            if dest == build or dest.startswith(build + os.sep):
                if not dest.startswith(demo_outputs + os.sep):
                    problems.append(f"{where}:{line}: {target} is in the build folder but not where "
                                    "scripts/demo writes (build/release/)")
                continue
            if not os.path.exists(dest):
                problems.append(f"{where}:{line}: {target}: no such file")
                continue
            if anchor:
                if not dest.endswith(".md") or not os.path.isfile(dest):
                    problems.append(f"{where}:{line}: {target}: an anchor into a file that is no Markdown file")
                    continue
                if dest not in anchor_cache:
                    anchor_cache[dest] = anchors(dest)
                if anchor not in anchor_cache[dest]:
                    problems.append(f"{where}:{line}: {target}: no heading with the anchor #{anchor}")
    return problems


SELF_TESTS = [
    # (name, {file: text}, the problems expected, as substrings, in order)
    ("sound links", {
        "README.md": "# Top\n[guide](docs/guide.md), [its memory](docs/guide.md#memory),\n"
                     "[the demo's plan](build/release/sample/data/平面.svg), [web](https://example.org)\n",
        "docs/guide.md": "# Guide\n## Memory\n[back](../README.md#top) [here](#memory)\n"
                         "## The stations of 填挖表 (CALTWB, dialog 205)\n[it](#the-stations-of-填挖表-caltwb-dialog-205)\n"
                         "## Memory\n[the second](#memory-1)\n",
    }, []),
    ("a missing file", {"README.md": "[guide](docs/gone.md)\n"}, ["README.md:1: docs/gone.md: no such file"]),
    ("a missing anchor", {"README.md": "# A\n\n[x](#b)\n"}, ["README.md:3: #b: no heading with the anchor #b"]),
    ("a link whose text runs over a line end, broken on its second line", {
        "docs/a.md": "see [Your\nown project](own.md)\n"}, ["docs/a.md:1: own.md: no such file"]),
    ("links in code are no links", {
        "README.md": "`[x](gone.md)`\n```\n[y](gone.md)\n```\n"}, []),
    ("a heading in a fenced block gives no anchor", {
        "README.md": "```\n# Hidden\n```\n[h](#hidden)\n"}, ["no heading with the anchor #hidden"]),
    ("the build folder outside the demo's outputs", {
        "README.md": "[x](build/debug/test-tmp/plan.svg)\n"}, ["not where scripts/demo writes"]),
    ("outside the source tree", {"docs/a.md": "[x](../../etc/passwd)\n"}, ["lies outside the source tree"]),
    ("an absolute path", {"README.md": "[x](/etc/passwd)\n"}, ["is no relative link"]),
    ("an anchor into a file that is no Markdown", {
        "README.md": "[x](tool.py#main)\n", "tool.py": ""}, ["no Markdown file"]),
]


def self_test():
    failures = 0
    for name, files, expected in SELF_TESTS:
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, rel)) or root, exist_ok=True)
                with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            got = check(root)
        ok = len(got) == len(expected) and all(e in g for e, g in zip(expected, got))
        if not ok:
            failures += 1
            print(f"self-test {name!r}: expected {expected}, got {got}")
    print(f"check_links self-test: {len(SELF_TESTS) - failures} of {len(SELF_TESTS)} cases pass")
    return failures == 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return 0 if self_test() else 1
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    problems = check(sys.argv[1])
    for p in problems:
        print(p)
    print(f"manual links: {len(problems)} broken" if problems else "manual links: every relative link resolves")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
