#pragma once

#include <memory>
#include <string_view>
#include <vector>

class QZ_Demo;

/// A new demo of the built-in class that has this code, or null.
std::unique_ptr<QZ_Demo> qz_demo_new(std::string_view code);

/// Every code for which there is a class.
std::vector<std::string_view> qz_demo_codes();
