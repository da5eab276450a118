#!/usr/bin/env python3
"""Writes the table of what a Vulkan device must enable for each SPIR-V capability and extension that a module may
declare, from the lists of the Vulkan registry (vk.xml), which are the complete rules.

usage: spirv_features_table.py VK_XML SPIRV_GRAMMAR OUTPUT [--check]

SPIRV_GRAMMAR is spirv.core.grammar.json of the SPIR-V headers that the project builds with: a capability that they do
not know is left out, as no module that the validator passes can declare it. With --check it writes nothing, and fails
when OUTPUT is not what the registry gives.

Each row is a capability or an extension with the ways that a device may allow it, any one being enough: a Vulkan
version, a device extension, a feature, a subgroup operation or a boolean property. The version or extension that a
feature's structure requires is not listed: a feature that the device enables has it.
"""
import json
import sys
import xml.etree.ElementTree as ET


def version_minor(text):
    # VK_VERSION_1_2 or VK_API_VERSION_1_3
    return int(text.rsplit("_", 1)[1])


def needs_of(element):
    needs = []
    for enable in element.findall("enable"):
        attributes = enable.attrib
        if "version" in attributes:
            needs.append(f"{{Need::kVersion, nullptr, {version_minor(attributes['version'])}}}")
        elif "extension" in attributes:
            needs.append(f'{{Need::kExtension, "{attributes["extension"]}"}}')
        elif "feature" in attributes:
            needs.append(f'{{Need::kFeature, "{attributes["feature"]}"}}')
        elif attributes.get("member") == "subgroupSupportedOperations":
            needs.append(f'{{Need::kSubgroupOperation, "{attributes["value"]}", {attributes["value"]}}}')
        elif "property" in attributes and attributes.get("value") == "VK_TRUE":
            needs.append(f'{{Need::kProperty, "{attributes["member"]}"}}')
        else:
            raise SystemExit(f"{element.get('name')}: a way to enable it that the table cannot hold: {attributes}")
    if not needs or len(needs) > 4:
        raise SystemExit(f"{element.get('name')}: {len(needs)} ways to enable it")
    return ", ".join(needs)


def known_capabilities(grammar):
    with open(grammar, encoding="utf-8") as file:
        kinds = json.load(file)["operand_kinds"]
    return {e["enumerant"] for kind in kinds if kind["kind"] == "Capability" for e in kind["enumerants"]}


def table(registry, grammar):
    root = ET.parse(registry).getroot()
    known = known_capabilities(grammar)
    lines = [
        "// Written by tools/spirv_features_table.py from the Vulkan registry's lists; do not edit by hand.",
        "// What a device must enable for each SPIR-V capability and extension, any one of a row's needs being enough.",
        "",
        "// clang-format off",
        "inline constexpr Capability kCapabilities[] = {",
    ]
    unknown = []
    for capability in root.find("spirvcapabilities"):
        name = capability.get("name")
        if name not in known:
            unknown.append(name)
            continue
        lines.append(f'    {{spv::Capability{name}, "{name}", {{{needs_of(capability)}}}}},')
    if unknown:
        lines.append(f"    // Not known to the SPIR-V headers: {', '.join(unknown)}.")
    lines += ["};", "", "inline constexpr Extension kExtensions[] = {"]
    for extension in root.find("spirvextensions"):
        lines.append(f'    {{"{extension.get("name")}", {{{needs_of(extension)}}}}},')
    lines += ["};", "// clang-format on", ""]
    return "\n".join(lines)


def main():
    if len(sys.argv) not in (4, 5) or (len(sys.argv) == 5 and sys.argv[4] != "--check"):
        raise SystemExit(__doc__)
    registry, grammar, output = sys.argv[1:4]
    text = table(registry, grammar)
    if len(sys.argv) == 5:
        with open(output, encoding="utf-8") as file:
            if file.read() != text:
                raise SystemExit(f"{output} is not what {registry} gives: run {sys.argv[0]} again")
        return
    with open(output, "w", encoding="utf-8") as file:
        file.write(text)


if __name__ == "__main__":
    main()
