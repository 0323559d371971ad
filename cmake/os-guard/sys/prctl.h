// Found instead of the real header when the game core is compiled.
#error "the game core reaches the operating system only through the os library"
