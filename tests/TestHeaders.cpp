// The library exists for its precompiled header; this file gives it something to compile.
