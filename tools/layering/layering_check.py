#!/usr/bin/env python3
"""Checks that each of the project's static libraries takes symbols only from itself and from
the libraries CMake states it links (directly or through them): an upward or sideways use is
reported with the library, the symbol and the object file that uses it, and fails the run.

The input is the file the build writes (layers.txt): one line a library,
"<name> <archive> <linked library> ...". Symbols that no project library defines (the C++
runtime, Qt) are not checked; inline and template code, emitted weakly wherever it is used,
is not a use of another library."""
import subprocess
import sys


def read_layers(path):
    layers = {}
    for line in open(path):
        fields = line.split()
        if len(fields) >= 2:
            layers[fields[0]] = (fields[1], [f for f in fields[2:] if f])
    return layers


def archive_symbols(archive):
    """The strong definitions of an archive, and its undefined symbols with the member using each."""
    defined, used = set(), []
    member = None
    out = subprocess.run(['nm', '-C', archive], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        if line.endswith('.o:'):
            member = line[:-1].rsplit('/', 1)[-1].replace('.cpp.o', '.cpp')
            continue
        stripped = line.strip()
        if stripped.startswith('U '):
            used.append((stripped[2:], member))
            continue
        parts = line.split(' ', 2)
        if len(parts) == 3 and parts[1] in ('T', 'D', 'B', 'R'):
            defined.add(parts[2])
    return defined, used


def main():
    layers = read_layers(sys.argv[1])
    known = set(layers)

    def below(name, seen=None):
        seen = set() if seen is None else seen
        for dep in layers[name][1]:
            if dep in known and dep not in seen:
                seen.add(dep)
                below(dep, seen)
        return seen

    symbols = {name: archive_symbols(archive) for name, (archive, _) in layers.items()}
    owner = {}
    for name, (defined, _) in symbols.items():
        for symbol in defined:
            owner.setdefault(symbol, name)
    failures = 0
    for name in sorted(layers):
        allowed = below(name) | {name}
        defined, used = symbols[name]
        for symbol, member in sorted(set(used)):
            if symbol in defined:
                continue
            home = owner.get(symbol)
            if home is None or home in allowed:
                continue
            print(f'{name}: {member} uses {symbol} of {home}, which {name} does not build on')
            failures += 1
    if failures:
        print(f'{failures} uses against the layering')
        return 1
    print(f'{len(layers)} libraries: every use is of the library itself or one below it')
    return 0


if __name__ == '__main__':
    sys.exit(main())
