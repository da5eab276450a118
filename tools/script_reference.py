#!/usr/bin/env python3
"""Writes the reference of the script libraries, one Markdown page for each.

usage: script_reference.py ENGINE_LIBRARY SOURCE_ROOT OUTPUT_FOLDER

Nothing is listed by hand. The entries are those that the built library registers. The symbol of each entry names
its function and the binder's options (engine/lua/binder.h), from which follow its arguments and results; their
names and the description are those of the function's declaration. It fails when a declaration, or its /// comment,
is not found.

A section heading of a header that says what its declarations return ("// --- These return 1 for success ...") is
added to the description of each of them, up to the next heading. An adapter template that is given the host function
that it calls, such as draw<Entry, Draw> of engine/lua/graphics/draws.h, is described by that function's comment: the
adapter's own speaks of its template parameters.

A description is what a script meets. A sentence for C callers begins "In C," and is left out, and so is what it says
of the C function's result ("Always returns 1", "and returns 0") where the call does not list `result`, and of the
value that it gives on failure ("0 when it fails") where the call gives a script nothing. What is left of the
description of such a call may not say what it answers ("answers whether", "0 for other names"): it fails then, for
the call should give that value, or the description say it otherwise. So is a sentence
that names a parameter which the script's call lacks, unless the binder passes a value other than 0 for it, which is
then stated. A host function that a description names is given as the script function that calls it; it fails when
no script function calls it, and when nothing of a description is left.

A comment that begins "The same" takes on the words of the function declared above it. The entries are sorted, so it
fails where the entry above such an entry in the reference is not that function's (the words would be read as
another's), and where those words say what a call answers that gives a script nothing.
"""
import ctypes
import re
import subprocess
import sys
from collections import defaultdict, namedtuple
from pathlib import Path

BUNDLES = {}
# `previous` is the function declared just before it in its file, which a comment that begins "The same" speaks of.
Declaration = namedtuple("Declaration", "result parameters comment file previous")
Parameter = namedtuple("Parameter", "type name")

SOURCES = ("engine/host_api/**/*.h", "engine/lua/**/*.[ch]*", "engine/core/utils.h", "core/math/*.h", "core/runtime/system.h")
REGISTER = "_ZN3tve25register_script_librariesEP9lua_StatePKc"
LIST_ENTRIES = b"""
local lines = {}
for library, entries in pairs(_G) do
  for name, entry in pairs(library:find "^tv_" and entries or {}) do
    lines[#lines + 1] = ("%s %s %p"):format(library, name, entry)
  end
end
return table.concat(lines, "\\n")"""
# An option that bundles others: template <int Position> struct hex_only : nulls<Position>, text_size<256> {};
BUNDLE = re.compile(r"(?:template <([^>]*)>\s*)?struct (\w+)\s*:\s*([^{;]*?)\s*\{\};")
ALIAS = re.compile(r"template <([^>]*)>\s*using (\w+) = ([^;]*);")
HEADING = re.compile(r"^// --- (.*(?:\n// (?!---).*)*)", re.M)
FUNCTION = re.compile(r"^ *(?:static |inline |constexpr )*([\w:<>]+(?: [\w:<>]+)?[*&]?)\s+(\w+)\(([^;{}]*?)\)\s*(?:;|\{|requires)", re.M)


def registered_entries(library_file):
    """(library, entry, the symbols at its address) for every script function."""
    symbols, addresses = defaultdict(list), {}
    for line in subprocess.check_output(["nm", "-C", "--defined-only", library_file], text=True).splitlines():
        address, _, symbol = line.split(" ", 2)
        symbols[int(address, 16)].append(symbol)
        addresses[symbol.split("(")[0]] = int(address, 16)

    engine = ctypes.CDLL(library_file)
    engine.luaL_newstate.restype, engine.lua_tolstring.restype = ctypes.c_void_p, ctypes.c_char_p
    state = ctypes.c_void_p(engine.luaL_newstate())
    engine.luaL_openlibs(state)
    engine[REGISTER](state, b"tv_")
    base = ctypes.cast(engine[REGISTER], ctypes.c_void_p).value - addresses["tve::register_script_libraries"]
    engine.luaL_loadstring(state, LIST_ENTRIES)
    engine.lua_callk(state, 0, 1, None, None)
    for line in sorted(engine.lua_tolstring(state, -1, None).decode().splitlines()):
        library, name, address = line.split()
        yield library, name, symbols[int(address, 16) - base]


def split_list(text):
    """The items between the commas that no bracket encloses."""
    items, depth = [""], 0
    for character in text:
        depth += (character in "<({") - (character in ">)}")
        if character == "," and depth == 0:
            items.append("")
        else:
            items[-1] += character
    return [item.strip() for item in items if item.strip()]


def comment_before(text):
    """The /// lines that head the last paragraph of `text`, which a run of twins shares."""
    lines = text.split("\n\n")[-1].splitlines()
    while lines and not lines[-1].lstrip().startswith("///"):
        lines.pop()
    comment = []
    while lines and lines[-1].lstrip().startswith("///"):
        comment.insert(0, lines.pop().lstrip()[3:].strip())
    return " ".join(comment)


def results_note(text, position):
    """What the section heading above `position` says of its declarations' results, as a sentence of each."""
    headings = [match for match in HEADING.finditer(text) if match.start() < position]
    heading = " ".join(line.removeprefix("// ") for line in headings[-1][1].splitlines()) if headings else ""
    return " Returns" + heading[len("These return") :] if heading.startswith("These return") else ""


def read_declarations(root):
    found = defaultdict(list)
    for file in sorted(file for pattern in SOURCES for file in root.glob(pattern)):
        text, previous = file.read_text(), None
        for match in FUNCTION.finditer(text):
            if match[1].split()[0] in ("return", "else"):
                continue
            parameters = []
            for item in split_list(" ".join(match[3].split())):
                named = re.fullmatch(r"(.+[ *&])(\w+)(\[\d*\])?", item.split(" = ")[0])
                parameters.append(Parameter(named[1].strip() + "*" * bool(named[3]), named[2]) if named else Parameter(item, "unused"))
            comment = comment_before(text[: match.start()])
            comment += results_note(text, match.start()) if comment else ""
            found[match[2]].append(Declaration(match[1], parameters, comment, file, previous))
            previous = match[2]
    return found


def read_bundles(root):
    """The options of the binder's entries that stand for others: name -> (template parameters, what they stand for)."""
    bundles = {}
    for file in sorted(root.glob("engine/lua/**/*.[ch]*")):
        text = file.read_text()
        for match in ALIAS.finditer(text):
            bundles[match[2]] = (template_parameters(match[1]), [match[3]])
        for match in BUNDLE.finditer(text):
            # The binder's own pack of positions is read as it is.
            if match[2] != "each":
                bundles[match[2]] = (template_parameters(match[1] or ""), split_list(match[3]))
    return bundles


def template_parameters(text):
    """The names of "int First, int... Positions", a pack's with "..." after it."""
    return [item.split()[-1] + "..." * ("..." in item) for item in split_list(text)]


def expand(option, bundles):
    """The plain options that `option` stands for, with its template arguments put in; sums of numbers are done."""
    named = re.fullmatch(r"(\w+)(?:<(.*)>)?", option)
    if not named or named[1] not in bundles:
        return [option]
    names, parts = bundles[named[1]]
    given = split_list(named[2] or "")
    values = dict(zip((name.rstrip(".") for name in names), given))
    if names and names[-1].endswith("..."):
        values[names[-1].rstrip(".")] = ", ".join(given[len(names) - 1 :])
    options = []
    for part in parts:
        part = re.sub(r"\.\.\.", "", part)  # A pack of positions is put in as their list.
        part = re.sub(r"\b\w+\b", lambda word: values.get(word[0], word[0]), part)
        part = re.sub(r"\b(\d+) \+ (\d+)\b", lambda sum: str(int(sum[1]) + int(sum[2])), part)
        options += expand(part, bundles)
    return options


def parse_symbol(symbol):
    """The name of the function behind an entry, the binder's options, and whether its first parameter is a window."""
    symbol = re.sub(r"\(anonymous namespace\)::|\b(tve|lua|detail)::", "", symbol)
    bound = re.fullmatch(r"int (entry|in_window|body)<(.*)>\(lua_State\*\)", symbol)
    target, *options = split_list(bound[2]) if bound else [symbol]
    options = [plain for option in options for plain in expand(option, BUNDLES)]
    target = re.sub(r"^&\(?|PhysX<\d>::", "", target)
    name = re.search(r"(\w+)(?:\[abi:\w+\])?(?:[<(]|$)", re.sub(r"^std::\S*<.*?> +(?=\w+[<(])", "", target))[1]
    forwarded = re.search(r"<.*&\(?(tve_\w+)\(", target)
    return name, options, bool(bound) and bound[1] == "in_window", forwarded and forwarded[1]


def signature(declaration, options, in_window):
    """The Lua arguments and results, by the rules of the binder, and what the binder fixes of them."""
    kinds, text_size = {}, 128
    for option in options:
        if given := re.fullmatch(r"param<(\d+), (.*)>", option):
            kinds[int(given[1])] = given[2]
        elif given := re.fullmatch(r"each<(.*)>", option):
            kind, *positions = split_list(given[1])
            kinds.update(dict.fromkeys(map(int, positions), kind))
        elif given := re.fullmatch(r"text_size<(\d+)(?:ul)?>", option):
            text_size = int(given[1])
    arguments, results, fixed, after_text, text = [], [], [], False, None
    # The parameters that a script does not give, with the value that the binder passes for each, or None.
    absent = {}
    for position, (type, name) in enumerate(declaration.parameters, 1):
        kind = re.sub(r"\bdetail::", "", expand(kinds.get(position, "").strip(), BUNDLES)[0])
        array = re.match(r"(Read|Written)<(\d+)(?:ul)?, .*(true|false)>", kind)
        name += f"[{array[2]}]" if array and array[2] != "1" else "[3]" if kind.startswith("Point") else ""
        is_limit, after_text = after_text and type.endswith("size_t"), type in ("char*", "wchar_t*")
        if after_text:
            size = re.fullmatch(r"Text<(\d+)ul>", kind.strip())
            text = (name, int(size[1]) if size else text_size)
        if kind == "Limit":
            # The binder passes the size of the text before, in characters without the terminator.
            fixed.append((name, text[1] - 1, text[0], text[1] - 1))
            absent[name] = text[1] - 1
            continue
        if value := fixed_value(kind):
            # A size given after a text counts its bytes with the terminator.
            fixed.append((name, value, text[0] if is_limit else None, value - 1))
            absent[name] = value
            continue
        if (in_window and position == 1) or kind.startswith("Fixed") or (is_limit and not kind):
            absent[name] = None
            continue
        if array:
            is_argument, is_result = array[1] == "Read", array[3] == "true"
        else:
            written = re.fullmatch(r"(std::)?(\w*int\w*|unsigned.*|float|double|bool|size_t|w?char(_t)?|string)\*|.*\*\*", type)
            is_result = bool(written) and not kind.startswith(("Plain", "ReadWith"))
            is_argument = not is_result
        arguments += [name + "?" * kind.startswith("Default")] * is_argument
        results += [name] * is_result
    results = ["result"] * ("result" in options) + results + ["result"] * ("result_last" in options)
    given = {item.split("[")[0].rstrip("?") for item in arguments + results}
    for _, name in declaration.parameters:
        if name not in given:
            absent.setdefault(name, None)
    return arguments, results, fixed, absent


def fixed_value(kind):
    """The value that Fixed<...> passes when it is a number other than 0, such as a size; else None."""
    value = re.fullmatch(r"Fixed<(-?\d+|true)\w*>", kind.strip())
    number = value and (1 if value[1] == "true" else int(value[1]))
    return number or None


SENTENCE = re.compile(r"(?<=[.;:!?])\s+(?=[A-Z`(\"])")


def for_a_script(comment, absent):
    """The comment without what a script never meets: sentences for C callers ("In C, ..."), and sentences that name
    a parameter that a script does not give, unless the binder passes a value other than 0 for it, which is stated."""
    kept = []
    for sentence in SENTENCE.split(comment):
        named = set(re.findall(r"`(\w+)`", sentence))
        if sentence.startswith("In C,") or any(absent.get(name, 0) is None for name in named if name in absent):
            continue
        kept.append(sentence)
    return " ".join(kept)


# What a host function returns, said of a call whose result a script does not get.
C_RESULT_SENTENCE = re.compile(r"(?:Always (?:returns )?-?\d+|Returns -?\d+\b.*)[.;]")
C_RESULT_CLAUSE = re.compile(r",? and (?:returns|gives?) -?\d+(?=[.;:])")
# What it gives on failure, said of a call that gives a script nothing at all.
FAILURE_VALUE_SENTENCE = re.compile(r"-?\d+ when .*\.")
FAILURE_VALUE_CLAUSE = re.compile(r"; -?\d+ when [^.;]*(?=\.)")
# What a call that gives a script nothing may not be said to answer.
ANSWER = re.compile(r"\banswers (?:whether|what|which|-?\d)|\bwhatever it answers\b|(?:^|[.;:]\s)-?\d+ (?:for|when)\b")


def without_c_result(comment, results):
    """The comment without what it says of the C function's own result, where the script's call does not give it."""
    if "result" in results:
        return comment
    kept = []
    for sentence in re.split(r"(?<=[.;:!?])\s+(?=[A-Z`(\"])|(?<=[.!?])\s+(?=-?\d+ when)", comment):
        # "Here it does nothing, writes nothing and returns 0." keeps "does nothing and writes nothing".
        sentence = re.sub(r", ([^,.;]*?) and returns -?\d+\.$", r" and \1.", sentence)
        if not results:
            sentence = re.sub(r"these write -?\d+ and give -?\d+", "these do nothing", sentence)
            sentence = FAILURE_VALUE_CLAUSE.sub("", sentence)
        sentence = C_RESULT_CLAUSE.sub("", sentence)
        if C_RESULT_SENTENCE.fullmatch(sentence) or (not results and FAILURE_VALUE_SENTENCE.fullmatch(sentence)):
            continue
        kept.append(sentence)
    return " ".join(kept)


def script_names(comment, callers, library, call):
    """The comment with each host or core function that it names replaced by the script function that calls it: every
    tve_ name, and a name in backquotes that is none of the call's own."""

    def entry_of(match):
        function = match[1] or match[2]
        entries = sorted(callers.get(function, []), key=lambda entry: entry[0] != library)
        if not entries and match[1]:
            sys.exit(f"script_reference.py: {library} names {function}, which no script function calls")
        return f"`{entries[0][0]}.{entries[0][1]}`" if entries else match[0]

    own = set(re.findall(r"\w+", call))
    pattern = r"`?\b(tve_\w+)\b`?|`(?!(?:" + "|".join(own or ["$^"]) + r")`)(\w+)`"
    return re.sub(pattern, entry_of, comment)


def bound_function(library, name, symbols):
    """What parse_symbol() tells of the function that an entry calls."""
    # The compiler may give functions of identical code one address; the one most like the entry's name is meant.
    words = set(name.split("_") + library.split("_")[1:])
    return max(map(parse_symbol, symbols), key=lambda s: len(words & set(s[0].lower().split("_"))))


def describe(library, name, symbols, declarations, callers):
    function, options, in_window, forwarded = bound_function(library, name, symbols)
    if function not in declarations:
        sys.exit(f"script_reference.py: no declaration of {function}, which {library}.{name} calls")
    # Adapters of several libraries may share a name.
    declaration = max(declarations[function], key=lambda d: (f'{{"{name}",' in d.file.read_text(), library[3:] in d.file.stem, bool(d.comment)))
    if not declaration.comment:
        sys.exit(f"script_reference.py: {function}, which {library}.{name} calls, has no /// comment ({declaration.file})")
    described = declaration  # whose comment describes the entry
    if forwarded:
        if not any(d.comment for d in declarations.get(forwarded, [])):
            sys.exit(f"script_reference.py: {forwarded}, which {library}.{name} calls, has no /// comment")
        described = next(d for d in declarations[forwarded] if d.comment)
    comment = described.comment
    # A comment that begins "The same" speaks of the function declared above it, whose words it takes on.
    neighbour = described.previous if comment.startswith("The same") else None
    meant = meant_comment(described, declarations)
    if [parameter.type for parameter in declaration.parameters] == ["lua_State*"]:
        call = "(...)"
    else:
        arguments, results, fixed, absent = signature(declaration, options, in_window)
        call = f"({', '.join(arguments)})" + (" -> " + ", ".join(results) if results else "")
        comment = without_c_result(for_a_script(comment, absent), results)
        if not comment:
            sys.exit(f"script_reference.py: nothing of the comment of {function} holds for {library}.{name}")
        if not results and ANSWER.search(comment):
            sys.exit(f"script_reference.py: {library}.{name} gives a script nothing, but the comment of {function} says "
                     f"what it answers: list `result` in its entry, or say it otherwise")
        leaned_on = without_c_result(for_a_script(meant, absent), results)
        if not results and meant != described.comment and ANSWER.search(leaned_on):
            sys.exit(f"script_reference.py: {library}.{name} gives a script nothing, but the comment of {function} is "
                     f"\"The same\" as one that says what it answers: list `result` in its entry, or say it otherwise")
        # The function's own text may speak of a size that a script does not give.
        for size, value, text, length in fixed:
            notes = [f"In a script `{size}` is {value}"] if f"`{size}`" in comment else []
            # An array of one element whose values the script gives: that element alone is set.
            vector = re.search(r"\w\[(\d+)\]", call)
            if value == 1 and vector and f"array of `{size}`" in comment:
                notes = [f"In a script `{size}` is 1: one vector of {vector[1]} values, element 0 of the array, is set"]
            if text and (not notes or value != length):
                notes.append(f"`{text}` has at most {length} characters")
            if notes:
                comment += f" {': '.join(notes)}."
    return Entry(name, function, neighbour, f"`{library}.{name}{call}`  \n{script_names(comment, callers, library, call)}\n")


Entry = namedtuple("Entry", "name function neighbour text")


def meant_comment(declaration, declarations):
    """The words that a comment beginning "The same" takes on: those of the nearest function above it whose comment
    says it whole, followed by its own."""
    comment, seen = declaration.comment, set()
    while comment.startswith("The same") and declaration.previous and declaration.previous not in seen:
        seen.add(declaration.previous)
        above = [d for d in declarations.get(declaration.previous, []) if d.file == declaration.file and d.comment]
        if not above:
            break
        declaration = above[0]
        comment = declaration.comment + " " + comment
    return comment


def check_neighbours(library, entries):
    """Fails for an entry whose description begins "The same" where the entry above it in the reference is not the
    function that its words lean on: once sorted, it would be read as the same as another."""
    faults = []
    for above, entry in zip([None] + entries[:-1], entries):
        # Below an entry of the same function it reads as that one does.
        if above and above.function == entry.function and entry.function != entry.neighbour:
            continue
        if entry.neighbour and (above is None or above.function != entry.neighbour):
            after = f"{library}.{above.name}" if above else "nothing"
            faults.append(f"script_reference.py: {library}.{entry.name} is described as \"The same\" as "
                          f"{entry.neighbour}, but follows {after} in the reference: describe it in its own words")
    if faults:
        sys.exit("\n".join(faults))


def main(library_file, root, output):
    BUNDLES.update(read_bundles(Path(root)))
    declarations, pages = read_declarations(Path(root)), defaultdict(list)
    registered = [entry for entry in registered_entries(library_file) if entry[1] != "_stop_dump_"]
    callers = defaultdict(list)  # host function -> the script functions that call it
    for library, name, symbols in registered:
        function, _, _, forwarded = bound_function(library, name, symbols)
        callers[forwarded or function].append((library, name))
    for library, name, symbols in registered:
        pages[library].append(describe(library, name, symbols, declarations, callers))
    for library, entries in pages.items():
        check_neighbours(library, entries)

    folder = Path(output)
    folder.mkdir(parents=True, exist_ok=True)
    for library, entries in pages.items():
        (folder / f"{library}.md").write_text(f"# {library}\n\n" + "\n".join(entry.text for entry in entries))
    (folder / "README.md").write_text(
        "# Script reference\n\n`name[3]` stands for three values in a row, `name?` for one that may be left out, and "
        "`(...)` for a list that the\ndescription gives. The descriptions are those of the engine's C functions, as a "
        "script meets them: a result that one\nnames, such as \"0 when it fails\", reaches a script only where its call "
        "lists `result`.\n\n"
        + "".join(f"- [{library}]({library}.md): {len(entries)} functions\n" for library, entries in pages.items()))


if __name__ == "__main__":
    main(*sys.argv[1:]) if len(sys.argv) == 4 else sys.exit(__doc__)
