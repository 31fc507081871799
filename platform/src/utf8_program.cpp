#include "tarvo/platform/utf8_program.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

namespace tarvo::platform {

#ifdef _WIN32

namespace {

std::string Utf8FromWide(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
    text.pop_back();  // the terminating null counted by the first call
    return text;
}

// The wide command line split as the C runtime splits it; empty on failure.
std::vector<std::string> WideCommandLine() {
    std::vector<std::string> texts;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return texts;
    }
    for (int i = 0; i < count; ++i) {
        texts.push_back(Utf8FromWide(wide[i]));
    }
    LocalFree(wide);
    return texts;
}

}  // namespace

Utf8Arguments::Utf8Arguments(int argc, char** argv) : texts_(WideCommandLine()) {
    // The wide line and the runtime's argv count alike; where they do not
    // (an unusual quoting), the runtime's view is kept.
    if (static_cast<int>(texts_.size()) != argc) {
        texts_.assign(argv, argv + argc);
    }
    for (auto& text : texts_) {
        pointers_.push_back(text.data());
    }
    pointers_.push_back(nullptr);
}

Utf8Console::Utf8Console() : outputCodePage_(GetConsoleOutputCP()), inputCodePage_(GetConsoleCP()) {
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
}

Utf8Console::~Utf8Console() {
    if (outputCodePage_ != 0) {
        SetConsoleOutputCP(outputCodePage_);
    }
    if (inputCodePage_ != 0) {
        SetConsoleCP(inputCodePage_);
    }
}

#else

Utf8Arguments::Utf8Arguments(int argc, char** argv) : texts_(argv, argv + argc) {
    for (auto& text : texts_) {
        pointers_.push_back(text.data());
    }
    pointers_.push_back(nullptr);
}

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

#endif

}  // namespace tarvo::platform
