// The About box without windows: the system menu item that opens it, its caption and
// its text. Platform-free; about_box.cpp shows it.
#pragma once
#include <string>

constexpr char ABOUT_ITEM_TEXT[] = "About Loopcart...";
constexpr char ABOUT_CAPTION[] = "About Loopcart";
// Where the manual is for someone who unpacked the release zip.
constexpr char README_PLACE[] = "README.txt beside loopcart.exe";

// What the build knows about itself (the generated loopcart_version.h).
struct AboutFacts {
    const char* version;    // "1.0.0", the project's one version number
    const char* licence;    // LICENSE's first line: which licence it is
    const char* copyright;  // LICENSE's copyright line
};

// The program and its version, what it is for, the licence and where the README is,
// in paragraphs; ASCII, for a message box.
std::string about_text(const AboutFacts& facts);
