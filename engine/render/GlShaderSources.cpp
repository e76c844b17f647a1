// GlShaderSources: one mesh fragment source with four variants keeps lighting and fog identical
// across lit, unlit and gradient materials; branching on a uniform instead would cost every pixel
// on a software rasteriser (which runs both sides of a branch). For the same reason plain colours
// skip the texture fetch and plain sprites skip the glyph outline's nine taps.
#include "engine/render/GlShaderSources.h"

namespace engine::gl {

namespace {

// Locations 0 to 2 are the mesh's own vertex data; 3 to 6 hold one matrix and 7 a tint. Vertex
// array setup must use the same numbers, and kImpostorVertex repeats them, so a change here has to
// be made there too. mat4 takes its four vectors as columns, so aWorld3.xyz is the translation;
// passing rows would misplace every mesh. vNormal leaves here with the world scale still in it,
// and the lit fragment variant normalises it.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;
layout(location = 7) in vec4 aTint;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uFog;  // start, 1 / (end - start), on

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out float vFog;

void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    vec4 worldPosition = world * vec4(aPosition, 1.0);
    vWorldPosition = worldPosition.xyz;
    // Fog is linear in distance and starts tens of units away, so a corner's value interpolated over
    // a road piece is as good as a per-pixel one, and a length per pixel is saved.
    vFog = clamp((length(worldPosition.xyz - uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    // Uniform scales keep directions; box faces under non-uniform scales stay axis-aligned anyway.
    vNormal = mat3(world) * aNormal;
    vUv = aUv;
    vTint = aTint;
    gl_Position = uViewProjection * worldPosition;
}
)";

// Helpers shared by the lit fragment programs, put in front of their sources.
// Pow32: five multiplies instead of pow's exp and log, which a software rasteriser pays in full per pixel.
constexpr const char* kShadingHelpers = R"(
float Pow32(float x) {
    x *= x;
    x *= x;
    x *= x;
    x *= x;
    return x * x;
}
)";

constexpr const char* kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in float vFog;

uniform vec4 _BaseColor;
uniform vec4 _EmissionColor;
uniform vec4 _TopColor;
uniform vec4 _BottomColor;
uniform sampler2D _MainTex;

uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;

out vec4 fragColor;

vec3 ApplyFog(vec3 color) {
    return mix(color, uFogColor, vFog);
}

void main() {
#if defined(SHADING_SHADOW)
    vec2 fromCentre = vUv * 2.0 - 1.0;
    float falloff = 1.0 - smoothstep(0.25, 1.0, length(fromCentre));
    fragColor = vec4(0.0, 0.0, 0.0, vTint.a * falloff);
#elif defined(SHADING_GRADIENT)
    vec4 color = mix(_BottomColor, _TopColor, clamp(vUv.y, 0.0, 1.0)) * vTint;
    fragColor = vec4(ApplyFog(color.rgb), color.a);
#else
#if defined(TEXTURED)
    vec4 base = _BaseColor * vTint * texture(_MainTex, vUv);
#else
    // Most materials are plain colours; a fetch from a white texel is not free on every pixel.
    vec4 base = _BaseColor * vTint;
#endif
#if defined(SHADING_LIT)
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    // Wrapped light keeps the shadow side readable, as toy-like scenes want.
    float wrapped = diffuse * 0.75 + 0.25;
    vec3 halfway = normalize(uLightDirection + toEye);
    float specular = Pow32(max(dot(n, halfway), 0.0)) * 0.25;
    float rimBase = 1.0 - max(dot(n, toEye), 0.0);
    float rim = rimBase * rimBase * rimBase * 0.2;
    vec3 lit = base.rgb * (uAmbient + uLightColor * wrapped) + uLightColor * specular + vec3(rim);
    lit += _EmissionColor.rgb;
    fragColor = vec4(ApplyFog(lit), base.a);
#else
    fragColor = vec4(ApplyFog(base.rgb), base.a);
#endif
#endif
}
)";

// Sphere impostor: the disc stands a radius in front of the sphere's centre, facing the eye, so it
// never dips into the road the ball rests on. It writes no depth of its own and discards nothing:
// on tile-based GPUs both would switch off early depth testing and hidden-surface removal, which is
// what keeps two thousand overlapping balls cheap there. Lighting happens in the disc's own frame
// (x right, y up, z to the eye): the vertex stage turns the light into it once per corner, and the
// fragment stage lifts its disc point onto the sphere. Fog is taken at the centre.
constexpr const char* kImpostorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;  // z: the sphere's radius in mesh units
layout(location = 2) in vec2 aUv;      // the corner on the unit disc
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;
layout(location = 7) in vec4 aTint;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraUp;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uFog;

out vec2 vDisc;
out vec3 vLight;
out vec3 vHalfway;
out vec4 vTint;
out float vFog;

void main() {
    vec3 centre = aWorld3.xyz;
    float scale = length(aWorld0.xyz);
    vec3 toEye = uCameraPosition - centre;
    float distanceToEye = length(toEye);
    toEye = distanceToEye > 0.0 ? toEye / distanceToEye : vec3(0.0, 0.0, -1.0);
    vec3 right = cross(uCameraUp, toEye);
    float rightLength = length(right);
    right = rightLength > 1e-4 ? right / rightLength : vec3(1.0, 0.0, 0.0);
    vec3 up = cross(toEye, right);
    // Seen from the eye the sphere's outline is the circle of tangent rays; on a disc moved a radius
    // closer it has radius r * sqrt((d - r) / (d + r)), not r, or near balls would look swollen.
    float radius = aNormal.z * scale;
    float shrink = distanceToEye > radius ? sqrt((distanceToEye - radius) / (distanceToEye + radius)) : 1.0;
    vec3 worldPosition = centre + (right * aPosition.x + up * aPosition.y) * (scale * shrink) + toEye * radius;
    vDisc = aUv;
    vLight = vec3(dot(uLightDirection, right), dot(uLightDirection, up), dot(uLightDirection, toEye));
    vHalfway = normalize(vLight + vec3(0.0, 0.0, 1.0));
    vTint = aTint;
    vFog = clamp((distanceToEye - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    gl_Position = uViewProjection * vec4(worldPosition, 1.0);
}
)";

// The disc point supplies the normal's x and y, and z follows from the unit sphere: vDisc (0.6, 0)
// gives z = sqrt(1 - 0.36) = 0.8. The max keeps sqrt away from negative input at the corners.
// Since z points to the eye, n.z stands in for the mesh shader's dot(n, toEye). vLight and
// vHalfway are equal at all corners of one ball, so interpolation does not shorten them. The
// lighting factors repeat those in kMeshFragment; change both together or balls and meshes will be
// lit differently.
constexpr const char* kImpostorFragment = R"(
in vec2 vDisc;
in vec3 vLight;
in vec3 vHalfway;
in vec4 vTint;
in float vFog;

uniform vec4 _BaseColor;
uniform vec4 _EmissionColor;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;

out vec4 fragColor;

void main() {
    vec4 base = _BaseColor * vTint;
#if defined(SHADING_LIT)
    // Corners reach a little past the circle; there the normal lies in the disc (the rim). Inside
    // the circle the lifted point is already unit length, so only the corners need rescaling.
    float lengthSquared = dot(vDisc, vDisc);
    vec3 n = vec3(vDisc * inversesqrt(max(lengthSquared, 1.0)), sqrt(max(1.0 - lengthSquared, 0.0)));
    float diffuse = max(dot(n, vLight), 0.0);
    float wrapped = diffuse * 0.75 + 0.25;
    float specular = Pow32(max(dot(n, vHalfway), 0.0)) * 0.25;
    float rimBase = 1.0 - n.z;
    float rim = rimBase * rimBase * rimBase * 0.2;
    vec3 color = base.rgb * (uAmbient + uLightColor * wrapped) + uLightColor * specular + vec3(rim);
    color += _EmissionColor.rgb;
#else
    vec3 color = base.rgb;
#endif
    fragColor = vec4(mix(color, uFogColor, vFog), base.a);
}
)";

// There is no per-instance matrix here: aPosition must already be in the space uViewProjection
// expects. The attribute numbers mean other things than in the mesh layout, so the two cannot
// share a vertex array. aGlyph is a flag carried as a float and needs the same value at every
// corner of a quad, because it is interpolated before the fragment stage compares it with 0.5.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in float aGlyph;

uniform mat4 uViewProjection;

out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out float vGlyph;

void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vGlyph = aGlyph;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Below 0.5 vGlyph means an ordinary colour texture; otherwise only the red channel is read, as
// glyph coverage. An outline alpha of zero returns early and saves the eight extra texture reads.
// The 0.7071 factor puts the diagonal taps as far out as the straight ones, so the outline is
// equally wide all round. A pixel with coverage 0 beside a fully covered one gets outline 1, hence
// the outline's colour and alpha; at coverage 1 the fill colour wins. The colour is not multiplied
// by alpha, so blending has to do that.
constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in float vGlyph;

uniform sampler2D uTexture;
uniform float uOutlineTexels;  // outline reach in atlas texels, times the texel size

out vec4 fragColor;

void main() {
#if !defined(GLYPHS)
    fragColor = texture(uTexture, vUv) * vColor;
#else
    if (vGlyph < 0.5) {
        fragColor = texture(uTexture, vUv) * vColor;
        return;
    }
    float coverage = texture(uTexture, vUv).r;
    if (vOutline.a <= 0.0) {
        fragColor = vec4(vColor.rgb, vColor.a * coverage);
        return;
    }
    // Dilated coverage: the strongest of eight taps around the pixel.
    float d = uOutlineTexels;
    float outline = coverage;
    outline = max(outline, texture(uTexture, vUv + vec2(d, 0.0)).r);
    outline = max(outline, texture(uTexture, vUv - vec2(d, 0.0)).r);
    outline = max(outline, texture(uTexture, vUv + vec2(0.0, d)).r);
    outline = max(outline, texture(uTexture, vUv - vec2(0.0, d)).r);
    outline = max(outline, texture(uTexture, vUv + vec2(d, d) * 0.7071).r);
    outline = max(outline, texture(uTexture, vUv - vec2(d, d) * 0.7071).r);
    outline = max(outline, texture(uTexture, vUv + vec2(d, -d) * 0.7071).r);
    outline = max(outline, texture(uTexture, vUv - vec2(d, -d) * 0.7071).r);
    vec3 rgb = mix(vOutline.rgb, vColor.rgb, coverage);
    float alpha = max(vColor.a * coverage, vOutline.a * outline);
    fragColor = vec4(rgb, alpha);
#endif
}
)";

// Edge smoothing for contexts without multisampling, run once over the finished 3D image before
// the UI is drawn (text stays sharp). Where the four neighbours' brightness spans enough contrast,
// the pixel moves halfway towards their mean, weighted by how much it stands out from them: a hard
// staircase becomes a ramp about two pixels wide, flat areas and soft gradients are left alone. Five
// taps per pixel and no loops, so it stays cheap on a phone and on a software rasteriser.
constexpr const char* kPostVertex = R"(
out vec2 vUv;

void main() {
    // One triangle that covers the screen: corners (-1,-1), (3,-1), (-1,3).
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kPostFragment = R"(
in vec2 vUv;

uniform sampler2D uScene;
uniform vec2 uTexel;  // 1 / size

out vec4 fragColor;

float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}

void main() {
    vec3 centre = texture(uScene, vUv).rgb;
    vec3 cn = texture(uScene, vUv + vec2(0.0, uTexel.y)).rgb;
    vec3 cs = texture(uScene, vUv - vec2(0.0, uTexel.y)).rgb;
    vec3 ce = texture(uScene, vUv + vec2(uTexel.x, 0.0)).rgb;
    vec3 cw = texture(uScene, vUv - vec2(uTexel.x, 0.0)).rgb;
    float m = Luma(centre);
    float n = Luma(cn), s = Luma(cs), e = Luma(ce), w = Luma(cw);
    float lo = min(m, min(min(n, s), min(e, w)));
    float hi = max(m, max(max(n, s), max(e, w)));
    float range = hi - lo;
    // Below the threshold: flat colour, shading, fog; nothing to smooth.
    float edge = range < max(0.04, hi * 0.1) ? 0.0 : clamp(abs((n + s + e + w) * 0.25 - m) / range * 4.0, 0.0, 1.0);
    vec3 around = (cn + cs + ce + cw) * 0.25;
    fragColor = vec4(mix(centre, around, 0.5 * edge), 1.0);
}
)";

}  // namespace

std::string GetPostVertexSource(bool es) {
    return GetVersionHeader(es) + kPostVertex;
}
std::string GetPostFragmentSource(bool es) {
    return GetVersionHeader(es) + kPostFragment;
}

// GLSL wants the version directive ahead of everything else, so this string has to start each
// source. ES fragment shaders have no default float precision and would not compile without the
// precision lines; desktop GLSL needs none.
std::string GetVersionHeader(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// One vertex source serves all four fragment variants; a variant may leave some of its outputs
// unread and the program still links. Both stages must be built with the same es value, as the two
// GLSL versions do not link together.
std::string GetMeshVertexSource(bool es) {
    return GetVersionHeader(es) + kMeshVertex;
}

std::string GetMeshFragmentSource(bool es, MeshShading shading, bool textured) {
    const char* define = shading == MeshShading::Lit        ? "#define SHADING_LIT 1\n"
                         : shading == MeshShading::Unlit    ? "#define SHADING_UNLIT 1\n"
                         : shading == MeshShading::Gradient ? "#define SHADING_GRADIENT 1\n"
                                                            : "#define SHADING_SHADOW 1\n";
    return GetVersionHeader(es) + define + (textured ? "#define TEXTURED 1\n" : "") + kShadingHelpers +
           kMeshFragment;
}

// Takes no shading argument: the light vectors are computed even for unlit balls, whose fragment
// stage does not read them.
std::string GetImpostorVertexSource(bool es) {
    return GetVersionHeader(es) + kImpostorVertex;
}

std::string GetImpostorFragmentSource(bool es, MeshShading shading) {
    return GetVersionHeader(es) + (shading == MeshShading::Lit ? "#define SHADING_LIT 1\n" : "") +
           kShadingHelpers + kImpostorFragment;
}

std::string GetSpriteVertexSource(bool es) {
    return GetVersionHeader(es) + kSpriteVertex;
}
std::string GetSpriteFragmentSource(bool es, bool glyphs) {
    return GetVersionHeader(es) + (glyphs ? "#define GLYPHS 1\n" : "") + kSpriteFragment;
}

}  // namespace engine::gl
