#pragma once
// "--help" (or "-h") for the small helper programs: prints the usage on
// standard output so that the caller can tell it from an error. A helper
// that takes a file or folder name must never take "--help" for one.
#include <cstdio>
#include <cstring>

namespace helpers {

// True when the first argument asks for help; the usage has been printed then.
inline bool AnswerHelp(int argc, char** argv, const char* usage) {
  if (argc < 2 || (std::strcmp(argv[1], "--help") != 0 && std::strcmp(argv[1], "-h") != 0)) return false;
  std::fputs(usage, stdout);
  return true;
}

// True when an argument that should name a file or folder looks like an
// option instead ("-x", "--x"): the caller refuses it with its usage.
inline bool LooksLikeOption(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

// For a helper that takes at most one file or folder name: 0 after
// answering --help, 2 after a wrong call (the usage on standard error), -1
// when the helper goes on.
inline int OneNameOrHelp(int argc, char** argv, const char* usage) {
  if (AnswerHelp(argc, argv, usage)) return 0;
  if (argc > 2 || (argc == 2 && LooksLikeOption(argv[1]))) {
    std::fputs(usage, stderr);
    return 2;
  }
  return -1;
}

}  // namespace helpers
