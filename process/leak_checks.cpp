// What LeakSanitizer leaves out in the sanitizer builds of the executable. The map's module draws
// text with cairo, and fontconfig keeps the fonts it has matched until the process ends, which
// LeakSanitizer reports as leaks; they are fontconfig's, not ours. The sanitizer reads these from
// the executable, not from a module.
#if defined(__SANITIZE_ADDRESS__)
#define BRELIX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRELIX_LEAK_CHECKED 1
#endif
#endif
#ifdef BRELIX_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
