#include <gtest/gtest.h>

#include "core/runtime/text.h"
#include "core/runtime/xml.h"

namespace tvc::utils {
namespace {

/// `count` attributes, each given in turn as a='1' and b="2" and with a value that holds markup.
std::string attributes(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += format(i % 2 ? " a%zu='>1'" : "\n  b%zu=\"<!--\"", i);
  return text;
}

TEST(Xml, NamesTheFirstElementOfTooManyAttributesWhateverMarkupSurroundsIt) {
  const std::string many = attributes(kMaxXmlAttributes + 1);
  const std::string enough = attributes(kMaxXmlAttributes);
  const struct {
    std::string text;
    std::string excess;
  } kCases[] = {
      {"<a" + enough + "/>", ""},
      {"<a" + enough + "><b" + enough + ">text</b></a>", ""},
      {"<scene>\n<w" + many + "/><x" + many + "/></scene>", "an element <w> of more than 256 attributes on line 2"},
      {"<a x='\n'\n/><window" + many + ">", "an element <window> of more than 256 attributes on line 3"},
      {"<?xml version='1.0'?><!DOCTYPE a><!--<a" + many + "/>--><a><![CDATA[<b" + many + "/>]]></a>", ""},
      {"<a><?pi <b" + many + "/>?></a>", ""},
      {"<a" + many, "an element <a> of more than 256 attributes on line 1"},
      {"<a='1'" + many + ">", "an element <a> of more than 256 attributes on line 1"},
      {"<!-- <a" + many + ">", ""},
      {"", ""},
  };
  for (const auto& [text, excess] : kCases) EXPECT_EQ(xml_attribute_excess(text), excess) << text.substr(0, 80);
}

}  // namespace
}  // namespace tvc::utils
