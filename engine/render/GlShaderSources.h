// GlShaderSources: the GL server's shaders, written once in the OpenGL ES 3.0 subset of GLSL and
// given a "#version 330 core" or "#version 300 es" first line at compile time, so the desktop build
// keeps the phone's shaders honest. Internal to the GL server. Depends on nothing.
#pragma once

#include <string>

namespace engine::gl {

// Fragment variants of the mesh program, chosen by a #define.
enum class MeshShading { Lit, Unlit, Gradient, Shadow };

std::string GetVersionHeader(bool es);
std::string GetMeshVertexSource(bool es);
// `textured` samples _MainTex; without it the material's colours alone.
std::string GetMeshFragmentSource(bool es, MeshShading shading, bool textured);
// Sphere impostors: a disc turned to the camera and shaded as the sphere behind it (Lit or Unlit).
std::string GetImpostorVertexSource(bool es);
std::string GetImpostorFragmentSource(bool es, MeshShading shading);
// The post filter that smooths edges where the context has no multisampling.
std::string GetPostVertexSource(bool es);
std::string GetPostFragmentSource(bool es);
std::string GetSpriteVertexSource(bool es);
// `glyphs` adds atlas coverage and outlines; without it a textured, tinted quad only.
std::string GetSpriteFragmentSource(bool es, bool glyphs);

}  // namespace engine::gl
