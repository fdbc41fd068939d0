/* Debian's libstb is the stb headers' code built once; the web build compiles it here. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG  /* every picture of the game is a PNG */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
