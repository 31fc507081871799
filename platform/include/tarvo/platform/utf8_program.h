#pragma once
// What a command-line program needs to speak UTF-8 on every system: its
// arguments as UTF-8 texts and a console that shows UTF-8. On Windows the
// narrow argv is in the ANSI code page, which cannot hold every file name
// (and turns Chinese names into question marks on most systems), and the
// console shows text in its own code page.
#include <string>
#include <vector>

namespace tarvo::platform {

// The arguments of main() as UTF-8. On Windows they are read again from the
// wide command line; elsewhere they are taken as given.
class Utf8Arguments {
  public:
    Utf8Arguments(int argc, char** argv);
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

    int Count() const { return static_cast<int>(texts_.size()); }
    // argv-style: Count() texts and a null pointer, valid while this lives.
    char** Values() { return pointers_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// While it lives, the Windows console reads and shows UTF-8; the code pages
// the console had are given back at the end, since the console outlives the
// program. Does nothing elsewhere.
class Utf8Console {
  public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

#ifdef _WIN32
  private:
    unsigned int outputCodePage_ = 0;
    unsigned int inputCodePage_ = 0;
#endif
};

}  // namespace tarvo::platform
