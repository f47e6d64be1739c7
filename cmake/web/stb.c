// The stb parts the framework uses, compiled for the web build (the desktop links Debian's libstb).
// The page's pictures are lossless WebP but for JPEG ones (stage/backend/web/WebPictureDecoder.cpp):
// stb's image reader needs no other format here.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
