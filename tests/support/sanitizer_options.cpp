// Built into every test of a sanitised build.
//
// GCC 12's sanitizer runtime takes a dynamic TLS block that happens to start at one offset in
// its page for an old glibc's, and LeakSanitizer then dies reading it at exit ("Tracer caught
// signal 11") after a test that passed, depending only on where malloc put the block (the
// window tests' GL driver makes such blocks). Not intercepting __tls_get_addr avoids that.
extern "C" const char* __lsan_default_options() { return "intercept_tls_get_addr=0"; }
