"""What every content generator shares: the bytes of a generated JSON file, and writing or checking a
generator's files.

A generator exposes `outputs()`, a list of (path under content/, bytes). Run alone it writes them,
or with --check compares them with the committed files; tools/content/build.py runs them all.
"""
import json
import pathlib
import sys

REPO = pathlib.Path(__file__).resolve().parents[2]
CONTENT = REPO / "content"
GENERATED_BY = "generatedBy"


LINE = 120  # a value whose one-line form fits in this many characters stays on one line


def layout(value, indent=0, lead=0):
    """JSON text with one space of indent per level, where every object or array short enough
    stays on one line: a placement or a vector reads as one line instead of a dozen. `lead` is
    what comes before the value on its line."""
    flat = json.dumps(value)
    if not isinstance(value, (dict, list)) or not value or indent + lead + len(flat) <= LINE:
        return flat
    inner = " " * (indent + 1)
    if isinstance(value, list):
        items = [inner + layout(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for k, v in value.items():
        key = json.dumps(k) + ": "
        items.append(inner + key + layout(v, indent + 1, len(key)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def json_bytes(generator, tree):
    """A generated JSON file: `tree` with its generator named first when its root is an object."""
    if isinstance(tree, dict):
        tree = {GENERATED_BY: generator, **tree}
    return (layout(tree) + "\n").encode()


def differences(generator, files, root=CONTENT):
    """Messages for every file under `root` that is not what `generator` makes."""
    messages = []
    for rel, data in files:
        path = pathlib.Path(root) / rel
        if not path.exists():
            messages.append(f"content/{rel}: missing; run python3 {generator} (or tools/content/build.py)")
        elif path.read_bytes() != data:
            messages.append(f"content/{rel}: differs from what {generator} makes; change the generator, "
                            f"not the file, and run python3 tools/content/build.py")
    return messages


def write(files, root=CONTENT):
    for rel, data in files:
        path = pathlib.Path(root) / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(f"wrote content/{rel} ({len(data)} bytes)")


def main(generator, outputs):
    """Entry point of one generator: writes its files, or with --check exits 1 on a difference."""
    files = outputs()
    if "--check" in sys.argv[1:]:
        messages = differences(generator, files)
        for m in messages:
            print(m)
        return 1 if messages else 0
    write(files)
    return 0
