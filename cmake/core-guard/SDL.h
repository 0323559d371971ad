// Found instead of the real header when the game core is compiled.
#error "the game core uses no SDL, font, picture or sound library: this belongs in a layer above it"
