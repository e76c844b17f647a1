// GlRenderServer: one instanced draw per mesh + material group; the instance stream is one buffer
// refilled each frame (orphaned first, so the driver never stalls on last frame's copy), and each
// group points the mesh's instance attributes at its own slice, because ES 3.0 has no base
// instance. Blob shadows are one more instanced draw of a quad, whatever the number of casters.
#include "engine/render/GlRenderServer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/MeshUpload.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/Window.h"
#include "engine/render/WorldSpriteGeometry.h"

namespace engine {

namespace {

// One float vertex attribute of an interleaved buffer bound to the current vertex array.
void FloatAttribute(GLuint index, GLint components, GLsizei stride, size_t offset) {
    // The pointer call records whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so the
    // caller binds the vertex array and then the buffer before coming here.
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

// GL names and draw facts of one uploaded mesh. Copies share the same names and nothing is freed
// when one goes away; DestroyMesh and the State destructor do the deleting.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Bounds bounds;
    // False makes DrawBatches show both sides of the triangles.
    bool cullable = true;
    // Chooses which winding counts as the front in DrawBatches: clockwise when true,
    // counter-clockwise when false.
    bool crossFollowsNormal = true;
    // Routes the mesh to the impostor programs, whatever texture its material has.
    bool sphereImpostor = false;
};

// The size is kept here for GetTextureSize, because ES 3.0 has no query for a texture's
// dimensions.
struct GlTexture {
    GLuint name = 0;
    glm::ivec2 size{0};
};

// Owns one linked GL program and remembers its uniform locations. The Set overloads write to the
// program in use, so glUseProgram on this one must come first. The destructor calls GL and needs
// the context current.
class Program {
public:
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    // False means the reason has been logged.
    bool Build(const std::string& vertex, const std::string& fragment, const std::string& label) {
        GLuint vs = Compile(GL_VERTEX_SHADER, vertex, label);
        GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, label);
        if (!vs || !fs) {
            if (vs) glDeleteShader(vs);
            if (fs) glDeleteShader(fs);
            return false;
        }
        name_ = glCreateProgram();
        glAttachShader(name_, vs);
        glAttachShader(name_, fs);
        glLinkProgram(name_);
        // The shaders are still attached, so this only marks them; GL frees them together with the
        // program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(name_, GL_LINK_STATUS, &ok);
        // On failure name_ stays set, and the destructor deletes the unlinked program.
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(name_, sizeof log, nullptr, log);
            Log::Error("GlRenderServer: program " + label + " does not link: " + log);
            return false;
        }
        return true;
    }
    ~Program() {
        if (name_) glDeleteProgram(name_);
    }
    GLuint Name() const { return name_; }
    // A uniform the shader lacks is cached as -1 as well. GL ignores writes to location -1, which
    // is why the same Set calls can serve programs with different uniforms.
    GLint Location(const std::string& uniform) {
        auto it = locations_.find(uniform);
        if (it != locations_.end()) return it->second;
        GLint at = glGetUniformLocation(name_, uniform.c_str());
        locations_.emplace(uniform, at);
        return at;
    }
    void Set(const std::string& u, glm::vec4 v) { glUniform4fv(Location(u), 1, glm::value_ptr(v)); }
    void Set(const std::string& u, glm::vec3 v) { glUniform3fv(Location(u), 1, glm::value_ptr(v)); }
    void Set(const std::string& u, glm::vec2 v) { glUniform2fv(Location(u), 1, glm::value_ptr(v)); }
    void Set(const std::string& u, float v) { glUniform1f(Location(u), v); }
    void Set(const std::string& u, int v) { glUniform1i(Location(u), v); }
    void Set(const std::string& u, const glm::mat4& m) {
        // No transpose: glm stores matrices column by column, the order GL reads.
        glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
    }

private:
    // Returns 0 on failure, which is no valid shader name, after logging the driver's message and
    // deleting the shader.
    static GLuint Compile(GLenum kind, const std::string& source, const std::string& label) {
        GLuint shader = glCreateShader(kind);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            Log::Error("GlRenderServer: " + label + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                       " shader does not compile: " + log);
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }
    GLuint name_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// A glyph atlas in memory paired with the GL texture that mirrors it, one pair per font.
// UploadAtlases carries changes from the first to the second.
struct FontAtlas {
    std::unique_ptr<GlyphAtlas> atlas;
    GLuint texture = 0;
    uint32_t uploadedGeneration = 0;
};

// PointInstances relies on this layout: five vec4 attributes 16 bytes apart, 80 bytes per
// instance. A field added to InstanceData has to be matched there and in the mesh vertex shader.
static_assert(sizeof(InstanceData) == 20 * sizeof(float), "instance layout is four columns and a tint");

// Alpha is full out to 0.6 of the radius and then falls smoothly to 0 at the rim. The colour stays
// white even where alpha is 0, so texture filtering does not bring a dark fringe into the edge.
Image MakeSoftDisc(int side) {
    Image image = CreateImage(side, side, {255, 255, 255, 0});
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Samples at the texel's centre and maps it to -1..1: with side 64, x = 0 gives about
            // -0.984 and x = 63 gives 0.984, so the disc is symmetric.
            glm::vec2 p = (glm::vec2(x, y) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f;
            float d = glm::length(p);
            float a = glm::clamp(1.0f - glm::smoothstep(0.6f, 1.0f, d), 0.0f, 1.0f);
            image.SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255.0f + 0.5f)});
        }
    return image;
}

// One unit wide, flat in the XZ plane and centred on the origin, so DrawFrame can use the blob's
// diameter directly as its scale.
Mesh MakeShadowQuad() {
    Mesh quad;
    quad.name = "shadow blob";
    quad.positions = {{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f}};
    quad.normals.assign(4, {0.0f, 1.0f, 0.0f});
    quad.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad.indices = {0, 2, 1, 0, 3, 2};
    return quad;
}

}  // namespace

// The GL objects, streams and counters behind the server. Its destructor issues GL calls, so the
// context must be current when it is destroyed; ~GlRenderServer arranges that.
struct GlRenderServer::State {
    Window* window = nullptr;
    bool es = false;
    RenderSlotTable<GlMesh, MeshId> meshes;
    RenderSlotTable<GlTexture, TextureId> textures;
    // ProgramFor picks among the mesh and impostor programs and BindSpriteSource between the two
    // sprite ones. The shadow program is used directly by DrawFrame.
    Program lit, litTextured, unlit, unlitTextured, gradient, shadow, sprite, glyphSprite, litImpostor,
        unlitImpostor;
    Program post;
    // Stays empty: the post pass reads no vertex attributes, but a core profile context still
    // refuses to draw without a vertex array bound.
    GLuint postVao = 0;
    // The 3D image's target while the post filter runs; made at the drawable's size on first use.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    glm::ivec2 sceneSize{0};
    // Enabled is what the caller asked for, active is what the current frame does, and failed
    // latches a refused target so that it is not tried again every frame.
    bool postFilterEnabled = true;
    bool postFilterActive = false;
    bool postFilterFailed = false;
    // The program BindSpriteSource bound last. Each sprite pass resets it to null, because other
    // draws change the program in between and the new pass needs its own matrix sent.
    Program* currentSprite = nullptr;
    glm::mat4 spriteViewProjection{1.0f};
    // Streamed data lives in a ring of buffers, one per frame in flight, allocated only when they
    // grow: a new allocation every frame costs the CPU page faults (a software rasteriser pays them
    // on the frame's serial path), and rewriting a buffer the GPU still reads stalls a phone. Sprite
    // passes append to their frame's buffer instead of replacing it.
    static constexpr int kRingSize = 3;
    struct StreamBuffer {
        GLuint vbo = 0;
        GLuint vao = 0;  // sprites only: the vertex layout bound to this buffer
        // Bytes allocated so far; it only grows.
        size_t capacity = 0;
    };
    StreamBuffer instanceRing[kRingSize];
    StreamBuffer spriteRing[kRingSize];
    int ringIndex = 0;
    size_t spriteUsed = 0;      // bytes of this frame's sprite buffer already taken
    GLuint instanceBuffer = 0;  // this frame's
    // Built-in resources that the Destroy calls refuse to remove: white replaces a missing texture
    // and disc shapes the particles that have no mesh.
    TextureId white, disc;
    MeshId shadowQuad;
    std::unordered_map<const Font*, FontAtlas> atlases;
    std::shared_ptr<const Font> defaultFont;
    // Set before the load is attempted, so a machine without a suitable font gets one search and
    // one error instead of one per frame.
    bool fontTried = false;
    bool overlay = false;
    // Counted up while DrawFrame runs; previous receives the finished copy at its end, for the
    // next frame's overlay.
    RenderStats stats;
    RenderStats previous;
    InstanceBatcher batcher;
    InstanceBatcher shadowBatcher;
    WorldSpriteBuilder worldSprites;
    // Gives the shadow batcher a material to group by. The shadow pass binds no material, so the
    // blob's colour and strength travel in the instance tint.
    Material shadowMaterial{MaterialKind::Unlit};

    // The names are plain integers and have to be deleted by hand. The Program members clean up
    // after themselves once this body has run.
    ~State() {
        meshes.ForEach([](MeshId, GlMesh& m) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        });
        textures.ForEach([](TextureId, GlTexture& t) { glDeleteTextures(1, &t.name); });
        for (auto& [font, entry] : atlases)
            glDeleteTextures(1, &entry.texture);
        for (StreamBuffer& b : instanceRing)
            if (b.vbo) glDeleteBuffers(1, &b.vbo);
        for (StreamBuffer& b : spriteRing) {
            if (b.vbo) glDeleteBuffers(1, &b.vbo);
            if (b.vao) glDeleteVertexArrays(1, &b.vao);
        }
        if (postVao) glDeleteVertexArrays(1, &postVao);
        DeleteSceneTarget();
    }

    // Also handles a target that is absent: zero names are skipped. Resetting the names and size
    // makes EnsureSceneTarget build from scratch next time.
    void DeleteSceneTarget() {
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (sceneColor) glDeleteTextures(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        sceneFbo = sceneColor = sceneDepth = 0;
        sceneSize = {0, 0};
    }

    // False (once logged) when the driver refuses the target; frames then go straight to the screen.
    bool EnsureSceneTarget(glm::ivec2 size) {
        if (postFilterFailed) return false;
        // A resized window fails this test, and the whole target is rebuilt at the new size.
        if (sceneFbo && sceneSize == size) return true;
        DeleteSceneTarget();
        glGenTextures(1, &sceneColor);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has a single level, so the filter must not be a mipmap one; GL's default is,
        // and would leave the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &sceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("GlRenderServer: no offscreen target for edge smoothing (status " +
                         std::to_string(status) + "); edges stay unsmoothed");
            DeleteSceneTarget();
            postFilterFailed = true;
            return false;
        }
        sceneSize = size;
        return true;
    }

    // Draws the finished 3D image to the screen through the post program. It runs after the last
    // world pass and before DrawUi, which keeps interface text out of the smoothing.
    void DrawPostFilter(glm::ivec2 drawable) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawable.x, drawable.y);
        // This frame's clear went to the offscreen target, so the screen's own depth and colour
        // are leftovers. Neither may influence the copy.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(post.Name());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        post.Set("uScene", 0);
        post.Set("uTexel",
                 glm::vec2(1.0f / static_cast<float>(drawable.x), 1.0f / static_cast<float>(drawable.y)));
        glBindVertexArray(postVao);
        // One triangle with no vertex data behind it; the vertex shader can tell its corners apart
        // only by vertex index.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        ++stats.drawCalls;
    }

    const std::shared_ptr<const Font>& DefaultFont() {
        if (!fontTried) {
            fontTried = true;
            defaultFont = Font::LoadDefault();
        }
        return defaultFont;
    }

    // Creates the atlas and its texture the first time a font is seen; a null font gives null. The
    // pointer returned survives later insertions, because the atlas is held through a unique_ptr
    // and does not move with the map.
    GlyphAtlas* AtlasFor(const std::shared_ptr<const Font>& font) {
        if (!font) return nullptr;
        auto it = atlases.find(font.get());
        if (it == atlases.end()) {
            FontAtlas entry;
            entry.atlas = std::make_unique<GlyphAtlas>(font);
            glGenTextures(1, &entry.texture);
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            const int side = entry.atlas->GetSide();
            // Atlas rows are one byte per texel, while GL assumes rows padded to 4 bytes by
            // default. A side that is not a multiple of 4 would otherwise come out skewed.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE,
                         entry.atlas->GetPixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // The upload above already carried every row. Taking the dirty range here discards it,
            // or the next UploadAtlases would send the same rows again.
            entry.atlas->TakeDirtyRows();
            entry.uploadedGeneration = entry.atlas->GetGeneration();
            it = atlases.emplace(font.get(), std::move(entry)).first;
        }
        return it->second.atlas.get();
    }

    // Sends the rows glyph rasterising touched since the last upload.
    void UploadAtlases() {
        for (auto& [font, entry] : atlases) {
            auto [first, last] = entry.atlas->TakeDirtyRows();
            if (first == last) continue;
            const int side = entry.atlas->GetSide();
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Sends full rows from first up to, but not including, last. With side 1024 and rows
            // 10 to 14, the source starts 10,240 bytes in and four rows are replaced.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, side, last - first, GL_RED, GL_UNSIGNED_BYTE,
                            entry.atlas->GetPixels().data() + static_cast<size_t>(first) * side);
        }
    }

    // An id that does not resolve yields the white texel, so a complete texture is bound for each
    // draw. This needs white to exist, which Create sees to before any frame is drawn.
    GLuint TextureName(TextureId id) const {
        const GlTexture* t = textures.Get(id);
        if (t) return t->name;
        return textures.Get(white)->name;
    }

    // Moves to the next buffers of the ring; called once at the start of a frame.
    void BeginStreams() {
        // The index runs 0, 1, 2, 0 and so on, so a buffer is written again only three frames
        // after its last use, when the GPU has most likely finished reading it.
        ringIndex = (ringIndex + 1) % kRingSize;
        instanceBuffer = instanceRing[ringIndex].vbo;
        spriteUsed = 0;
    }

    // Leaves the frame's instance buffer bound, which the uploads in DrawFrame rely on. Growing
    // replaces the store and drops its contents, so this has to come before the first write.
    void EnsureInstanceCapacity(size_t count) {
        StreamBuffer& b = instanceRing[ringIndex];
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        // Room for at least one instance, so an empty first frame still gives the buffer a store.
        const size_t bytes = std::max<size_t>(count, 1) * sizeof(InstanceData);
        if (bytes > b.capacity) {
            // Doubling keeps reallocations rare: a full store of 100 instances (8,000 bytes) asked
            // for 101 grows to 16,000 bytes, not 8,080.
            b.capacity = std::max(bytes, b.capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_STREAM_DRAW);
        }
    }

    // Makes instance 0 of the next draw read element `first` of the shared buffer; for first = 10
    // the base is 800 bytes. The pointers go into the vertex array that is bound, so bind the
    // mesh's before calling.
    void PointInstances(uint32_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
        const GLsizei stride = sizeof(InstanceData);
        for (int column = 0; column < 5; ++column) {
            // CreateMesh uses locations 0 to 2 for position, normal and UV, so the four matrix
            // columns take 3 to 6 and the tint takes 7.
            const GLuint at = 3 + column;
            glEnableVertexAttribArray(at);
            glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
            // Steps once per instance; with the default divisor of 0 the matrix would change at
            // each vertex.
            glVertexAttribDivisor(at, 1);
        }
    }

    // For impostors only Lit is told apart and every other kind is drawn unlit. For ordinary
    // meshes a gradient ignores the main texture.
    Program& ProgramFor(const Material& material, bool impostor) {
        if (impostor) return material.GetKind() == MaterialKind::Lit ? litImpostor : unlitImpostor;
        // Tests whether the id resolves, not whether one was set, so a material whose texture has
        // been destroyed falls back to the untextured program.
        const bool textured = textures.Get(material.GetTexture("_MainTex")) != nullptr;
        switch (material.GetKind()) {
            case MaterialKind::Lit:
                return textured ? litTextured : lit;
            case MaterialKind::Gradient:
                return gradient;
            case MaterialKind::Unlit:
            case MaterialKind::Particle:
                return textured ? unlitTextured : unlit;
        }
        return unlit;
    }

    void BindMaterial(Program& program, const Material& material) {
        // Uniforms keep their values in the program between draws. Without these defaults a
        // material that sets no emission, for example, would glow with the colour of the one drawn
        // before it.
        program.Set("_BaseColor", glm::vec4(1.0f));
        program.Set("_EmissionColor", glm::vec4(0.0f));
        program.Set("_TopColor", glm::vec4(1.0f));
        program.Set("_BottomColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        for (const auto& [name, value] : material.GetColors()) {
            GLint at = program.Location(name);
            if (at >= 0) glUniform4fv(at, 1, glm::value_ptr(value));
        }
        for (const auto& [name, value] : material.GetFloats()) {
            GLint at = program.Location(name);
            if (at >= 0) glUniform1f(at, value);
        }
        glActiveTexture(GL_TEXTURE0);
        // Bound for untextured programs too; TextureName then supplies the white texel.
        glBindTexture(GL_TEXTURE_2D, TextureName(material.GetTexture("_MainTex")));
        program.Set("_MainTex", 0);
    }

    // Also makes the program current, so it must come before BindMaterial, whose writes go to the
    // program in use.
    void SetSceneUniforms(Program& program, const FrameSettings& settings, const glm::mat4& viewProjection) {
        glUseProgram(program.Name());
        program.Set("uViewProjection", viewProjection);
        const glm::vec3 toLight = -settings.light.direction;
        // The light's direction points away from it, so it is negated for the shader. A zero
        // vector cannot be normalised and is replaced by light from straight above.
        program.Set("uLightDirection",
                    glm::dot(toLight, toLight) > 0.0f ? glm::normalize(toLight) : glm::vec3(0, 1, 0));
        program.Set("uLightColor", settings.light.color * settings.light.intensity);
        program.Set("uAmbient", settings.light.ambient);
        program.Set("uCameraPosition", settings.camera.position);
        // The view matrix's second row is the camera's up in world space.
        const glm::mat4& view = settings.camera.view;
        program.Set("uCameraUp", glm::vec3(view[0][1], view[1][1], view[2][1]));
        program.Set("uFogColor", settings.fog.color);
        const bool fogOn = settings.fog.end > settings.fog.start;
        // Holds the start, the inverse of the range and an on switch. Fog from 20 to 70 gives 1/50
        // = 0.02; an end at or before the start turns it off and avoids dividing by zero or a
        // negative range.
        program.Set("uFog", glm::vec3(settings.fog.start,
                                      fogOn ? 1.0f / (settings.fog.end - settings.fog.start) : 0.0f,
                                      fogOn ? 1.0f : 0.0f));
    }

    // Draws either the opaque or the transparent groups of a batcher, in the batcher's order.
    // Blending and depth writes are the caller's to set. The source's instances must sit at the
    // start of the instance buffer, because batch.first is used without an offset.
    void DrawBatches(const InstanceBatcher& source, bool transparentPass, const FrameSettings& settings,
                     const glm::mat4& viewProjection, Program* forced) {
        // Neighbouring groups often share a program, so the scene uniforms are sent only when it
        // changes. The material is bound for each group regardless.
        Program* current = nullptr;
        for (const InstanceBatch& batch : source.GetBatches()) {
            if (batch.transparent != transparentPass) continue;
            const GlMesh* mesh = meshes.Get(batch.mesh);
            if (!mesh) continue;
            Program& program = forced ? *forced : ProgramFor(*batch.material, mesh->sphereImpostor);
            if (&program != current) {
                current = &program;
                SetSceneUniforms(program, settings, viewProjection);
            }
            BindMaterial(program, *batch.material);
            if (mesh->cullable) {
                glEnable(GL_CULL_FACE);
                // In left-handed space a triangle whose edge cross product points along its normal
                // looks clockwise to a viewer it faces. Choosing the wrong winding here would cull
                // the visible side.
                glFrontFace(mesh->crossFollowsNormal ? GL_CW : GL_CCW);
            } else {
                glDisable(GL_CULL_FACE);
            }
            glBindVertexArray(mesh->vao);
            PointInstances(batch.first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.count));
            ++stats.drawCalls;
            // Counts triangles for all the instances of the group: a mesh of 36 indices drawn 50
            // times adds 600.
            stats.triangles += mesh->indexCount / 3 * static_cast<int>(batch.count);
        }
        glBindVertexArray(0);
        // The shadow quads and sprites drawn next do not set culling themselves and would inherit
        // the last mesh's setting.
        glDisable(GL_CULL_FACE);
    }

    // Appends to this frame's sprite buffer; returns the index of the first vertex written, which
    // the pass adds to its batches' first vertices.
    GLint UploadSprites(const std::vector<SpriteVertex>& vertices) {
        // This slot's vertex array stays bound on return, ready for the draws of the calling pass.
        StreamBuffer& b = spriteRing[ringIndex];
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        const size_t bytes = vertices.size() * sizeof(SpriteVertex);
        if (spriteUsed + bytes > b.capacity) {
            // A fresh store: the passes already drawn keep the old one until they are done with it.
            b.capacity = std::max({bytes, b.capacity * 2, size_t{64 * 1024}});
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_STREAM_DRAW);
            spriteUsed = 0;
        }
        // The division is exact, because each append adds whole vertices and the count restarts at
        // 0 with a new store. After a pass of 600 vertices the next one begins at vertex 600.
        const GLint first = static_cast<GLint>(spriteUsed / sizeof(SpriteVertex));
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(spriteUsed), static_cast<GLsizeiptr>(bytes),
                        vertices.data());
        spriteUsed += bytes;
        return first;
    }

    // Glyph runs need the outline taps; every other sprite takes the plain program.
    void BindSpriteSource(SpriteSource source, TextureId texture, GlyphAtlas* atlas) {
        Program& program = source == SpriteSource::Atlas ? glyphSprite : sprite;
        if (currentSprite != &program) {
            currentSprite = &program;
            glUseProgram(program.Name());
            program.Set("uViewProjection", spriteViewProjection);
        }
        glActiveTexture(GL_TEXTURE0);
        // White is the starting point, so a plain coloured sprite samples a constant. A texture
        // source whose id does not resolve ends up there too.
        GLuint name = TextureName(white);
        float outline = 0.0f;
        if (source == SpriteSource::Texture) name = TextureName(texture);
        if (source == SpriteSource::Atlas && atlas) {
            auto it = atlases.find(&atlas->GetFont());
            if (it != atlases.end()) name = it->second.texture;
            // Converts a width in atlas texels to texture coordinates, which run from 0 to 1
            // across the side. Other sources keep 0.
            outline = kOutlineTexels / static_cast<float>(atlas->GetSide());
        }
        glBindTexture(GL_TEXTURE_2D, name);
        program.Set("uTexture", 0);
        program.Set("uOutlineTexels", outline);
    }

    // Three passes against the depth buffer: the flat sprites (the road's surfaces) right after the
    // opaque meshes, so the blob shadows land on them; particles, trails and labels after the blended
    // meshes; then the labels that must never be hidden (onTop) over everything.
    enum class SpritePass { Surfaces, Effects, OnTop };
    // Builds the geometry of one pass, uploads it and draws it. The passes share worldSprites, so
    // each must finish drawing before the next call clears the builder.
    void DrawWorldSprites(const RenderFrame& frame, const glm::mat4& viewProjection, SpritePass pass) {
        const BillboardBasis basis =
            GetBillboardBasis(frame.settings.camera.view, frame.settings.camera.position);
        const bool onTopPass = pass == SpritePass::OnTop;
        worldSprites.Clear();
        if (pass == SpritePass::Surfaces)
            for (const SpriteDesc& s : frame.sprites)
                worldSprites.AddSprite(s);
        if (pass == SpritePass::Effects) {
            // Particles whose mesh resolves were already batched as instances by DrawFrame; only
            // the others become camera-facing discs here. Changing one test without the other
            // would draw a batch twice or lose it.
            for (const ParticleBatch& p : frame.particles)
                if (!meshes.Get(p.mesh)) worldSprites.AddParticles(p, basis, disc);
            for (const Trail& t : frame.trails)
                worldSprites.AddTrail(t, basis);
        }
        if (pass != SpritePass::Surfaces)
            for (const WorldLabel& label : frame.labels) {
                // The flag sends each label to exactly one of the two later passes.
                if (label.onTop != onTopPass) continue;
                // A label without its own font uses the default one, and is left out when that
                // could not be loaded either.
                GlyphAtlas* atlas = AtlasFor(label.font ? label.font : DefaultFont());
                if (atlas) worldSprites.AddLabel(label, *atlas, basis);
            }
        if (worldSprites.GetVertices().empty()) return;
        // Building the labels can put new glyphs into an atlas, so the textures are brought up to
        // date after that and before any draw samples them.
        UploadAtlases();
        const GLint base = UploadSprites(worldSprites.GetVertices());
        currentSprite = nullptr;
        spriteViewProjection = viewProjection;
        if (onTopPass)
            glDisable(GL_DEPTH_TEST);
        else
            glEnable(GL_DEPTH_TEST);
        // Sprites are tested against the scene's depth but write none, or the transparent corners
        // of one would cut holes into those drawn after it.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        for (const WorldSpriteBatch& batch : worldSprites.GetBatches()) {
            // Additive batches only brighten what lies beneath them, so their result does not
            // depend on the order among themselves.
            if (batch.additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            BindSpriteSource(batch.source, batch.texture, batch.atlas);
            glDrawArrays(GL_TRIANGLES, base + static_cast<GLint>(batch.firstVertex),
                         static_cast<GLsizei>(batch.vertexCount));
            ++stats.drawCalls;
        }
        // The mask would otherwise stay off for whatever is drawn next, and glClear obeys it as
        // well.
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    // Draws one list over the finished picture in the screen's framebuffer. DrawFrame calls it for
    // the game's UI and again for the overlay; the second call appends its vertices behind the
    // first's.
    void DrawUi(const DrawList2D& list, glm::ivec2 drawable) {
        if (list.IsEmpty()) return;
        SpriteMesh mesh =
            BuildSpriteMesh(list, [this](const std::shared_ptr<const Font>& f) { return AtlasFor(f); });
        if (mesh.vertices.empty()) return;
        UploadAtlases();
        const GLint base = UploadSprites(mesh.vertices);
        // Draw-list pixels: origin top-left, y down.
        currentSprite = nullptr;
        // Bottom is given as the drawable's height and top as 0, which is what turns the y axis
        // downwards.
        spriteViewProjection = glm::ortho(0.0f, static_cast<float>(drawable.x),
                                          static_cast<float>(drawable.y), 0.0f, -1.0f, 1.0f);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5
        // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const std::vector<ScreenRect>& clips = list.GetClips();
        for (const SpriteBatch& batch : mesh.batches) {
            // An index of -1 or one beyond the table draws unclipped.
            if (batch.clip >= 0 && static_cast<size_t>(batch.clip) < clips.size()) {
                const ScreenRect& r = clips[static_cast<size_t>(batch.clip)];
                // An empty clip hides the batch completely. It has to be skipped, since nested
                // clips that do not meet can have a negative width or height, which glScissor
                // rejects.
                if (r.IsEmpty()) continue;
                glEnable(GL_SCISSOR_TEST);
                const int x = static_cast<int>(std::floor(r.min.x));
                // glScissor measures from the bottom edge. On a drawable 1000 pixels high, a clip
                // from y = 100 to 300 becomes y = 700 with height 200.
                const int y = static_cast<int>(std::floor(static_cast<float>(drawable.y) - r.max.y));
                glScissor(x, y, static_cast<int>(std::ceil(r.Width())),
                          static_cast<int>(std::ceil(r.Height())));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            BindSpriteSource(batch.source, batch.texture, batch.atlas);
            glDrawArrays(GL_TRIANGLES, base + static_cast<GLint>(batch.firstVertex),
                         static_cast<GLsizei>(batch.vertexCount));
            ++stats.drawCalls;
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }
};

GlRenderServer::GlRenderServer(std::unique_ptr<State> state) : state_(std::move(state)) {}
GlRenderServer::~GlRenderServer() {
    // state_ is destroyed after this body and deletes its GL objects then, so the context has to
    // be current by now. For the same reason the window must outlive the server.
    if (state_ && state_->window) state_->window->MakeCurrent();
}

// Returns null, with the reason logged, when the context is too old or a program does not build.
// The server keeps a pointer to the window.
std::unique_ptr<GlRenderServer> GlRenderServer::Create(Window& window) {
    window.MakeCurrent();
    const ContextInfo& info = window.GetContextInfo();
    const bool es = info.isEs;
    // Versions are two-digit numbers here, so 33 is OpenGL 3.3 and 30 is ES 3.0.
    if ((es && info.version < 30) || (!es && info.version < 33)) {
        Log::Error("GlRenderServer: the context offers " + info.versionText +
                   "; OpenGL 3.3 or ES 3.0 is needed");
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->window = &window;
    state->es = es;
    using gl::MeshShading;
    const std::string meshVertex = gl::GetMeshVertexSource(es);
    // The chain stops at the first program that fails. Those already built are deleted along with
    // `state` on the early return.
    bool ok =
        state->lit.Build(meshVertex, gl::GetMeshFragmentSource(es, MeshShading::Lit, false), "lit") &&
        state->litTextured.Build(meshVertex, gl::GetMeshFragmentSource(es, MeshShading::Lit, true),
                                 "lit textured") &&
        state->unlit.Build(meshVertex, gl::GetMeshFragmentSource(es, MeshShading::Unlit, false), "unlit") &&
        state->unlitTextured.Build(meshVertex, gl::GetMeshFragmentSource(es, MeshShading::Unlit, true),
                                   "unlit textured") &&
        state->gradient.Build(meshVertex, gl::GetMeshFragmentSource(es, MeshShading::Gradient, false),
                              "gradient") &&
        state->shadow.Build(meshVertex, gl::GetMeshFragmentSource(es, MeshShading::Shadow, false),
                            "shadow") &&
        state->sprite.Build(gl::GetSpriteVertexSource(es), gl::GetSpriteFragmentSource(es, false),
                            "sprite") &&
        state->glyphSprite.Build(gl::GetSpriteVertexSource(es), gl::GetSpriteFragmentSource(es, true),
                                 "glyph sprite") &&
        state->post.Build(gl::GetPostVertexSource(es), gl::GetPostFragmentSource(es), "post filter") &&
        state->litImpostor.Build(gl::GetImpostorVertexSource(es),
                                 gl::GetImpostorFragmentSource(es, MeshShading::Lit), "lit impostor") &&
        state->unlitImpostor.Build(gl::GetImpostorVertexSource(es),
                                   gl::GetImpostorFragmentSource(es, MeshShading::Unlit), "unlit impostor");
    if (!ok) return nullptr;

    glGenVertexArrays(1, &state->postVao);
    for (int i = 0; i < State::kRingSize; ++i) {
        glGenBuffers(1, &state->instanceRing[i].vbo);
        // A vertex array remembers the buffer its pointers were set from, so each ring slot needs
        // its own. Growing a store later keeps the buffer's name and therefore this link. Instance
        // buffers need none, as PointInstances sets their pointers for each draw.
        State::StreamBuffer& sprites = state->spriteRing[i];
        glGenVertexArrays(1, &sprites.vao);
        glGenBuffers(1, &sprites.vbo);
        glBindVertexArray(sprites.vao);
        glBindBuffer(GL_ARRAY_BUFFER, sprites.vbo);
        const GLsizei stride = sizeof(SpriteVertex);
        FloatAttribute(0, 3, stride, offsetof(SpriteVertex, position));
        FloatAttribute(1, 2, stride, offsetof(SpriteVertex, uv));
        FloatAttribute(2, 4, stride, offsetof(SpriteVertex, color));
        FloatAttribute(3, 4, stride, offsetof(SpriteVertex, outline));
        FloatAttribute(4, 1, stride, offsetof(SpriteVertex, glyph));
    }
    glBindVertexArray(0);
    state->BeginStreams();

    // The server has to exist before the built-in resources, because they are made through its own
    // CreateTexture and CreateMesh.
    std::unique_ptr<GlRenderServer> server(new GlRenderServer(std::move(state)));
    State& s = *server->state_;
    s.white = server->CreateTexture(CreateImage(1, 1, {255, 255, 255, 255}));
    s.disc = server->CreateTexture(MakeSoftDisc(64));
    s.shadowQuad = server->CreateMesh(MakeShadowQuad());
    // Reading the error also clears it, so a problem from start-up is not reported against the
    // first frame.
    if (GLenum error = glGetError(); error != GL_NO_ERROR)
        Log::Warning("GlRenderServer: GL error " + std::to_string(error) + " while starting");
    return server;
}

const char* GlRenderServer::GetBackendName() const {
    return state_->es ? "gles" : "gl";
}

// PackMesh runs before any GL object is made, so a rejected mesh costs only a log line and yields
// an invalid id.
MeshId GlRenderServer::CreateMesh(const Mesh& mesh) {
    PackedMesh packed;
    std::string error;
    if (!PackMesh(mesh, packed, error)) {
        Log::Error("RenderServer::CreateMesh: " + error);
        return {};
    }
    GlMesh gm;
    glGenVertexArrays(1, &gm.vao);
    glGenBuffers(1, &gm.vbo);
    glGenBuffers(1, &gm.ibo);
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.vertices.size() * sizeof(PackedVertex)),
                 packed.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    FloatAttribute(0, 3, stride, offsetof(PackedVertex, position));
    FloatAttribute(1, 3, stride, offsetof(PackedVertex, normal));
    FloatAttribute(2, 2, stride, offsetof(PackedVertex, uv));
    // The index buffer binding is part of the vertex array's state. It has to be made while gm.vao
    // is bound, and is why draws need to bind nothing but the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.indices.size() * sizeof(uint32_t)),
                 packed.indices.data(), GL_STATIC_DRAW);
    // Unbinding keeps a later index buffer binding from altering this mesh.
    glBindVertexArray(0);
    gm.indexCount = static_cast<GLsizei>(packed.indices.size());
    gm.bounds = packed.bounds;
    gm.cullable = packed.cullable;
    gm.crossFollowsNormal = packed.crossFollowsNormal;
    gm.sphereImpostor = packed.sphereImpostor;
    return state_->meshes.Insert(gm);
}

// Replaces the contents under the same id, so instances holding it show the new shape. Returns
// false for an unknown id or a mesh that cannot be packed.
bool GlRenderServer::UpdateMesh(MeshId id, const Mesh& mesh) {
    if (!state_->meshes.Get(id)) return false;
    PackedMesh packed;
    std::string error;
    if (!PackMesh(mesh, packed, error)) {
        Log::Error("RenderServer::UpdateMesh: " + error + "; the old mesh stays");
        return false;
    }
    GlMesh& gm = *state_->meshes.Get(id);
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
    // The buffer names and the vertex layout stay the same, so the attribute pointers recorded by
    // CreateMesh remain valid and only the stores are refilled.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.vertices.size() * sizeof(PackedVertex)),
                 packed.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.indices.size() * sizeof(uint32_t)),
                 packed.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gm.indexCount = static_cast<GLsizei>(packed.indices.size());
    gm.bounds = packed.bounds;
    gm.cullable = packed.cullable;
    gm.crossFollowsNormal = packed.crossFollowsNormal;
    gm.sphereImpostor = packed.sphereImpostor;
    return true;
}

// An unknown id does nothing, and the shadow quad is kept because DrawFrame depends on it.
void GlRenderServer::DestroyMesh(MeshId id) {
    GlMesh* gm = state_->meshes.Get(id);
    if (!gm || id == state_->shadowQuad) return;
    glDeleteVertexArrays(1, &gm->vao);
    glDeleteBuffers(1, &gm->vbo);
    glDeleteBuffers(1, &gm->ibo);
    // Comes last: gm points into the table and is still needed for the deletions above.
    state_->meshes.Remove(id);
}

bool GlRenderServer::IsValidMesh(MeshId id) const {
    return state_->meshes.Get(id) != nullptr;
}

Bounds GlRenderServer::GetMeshBounds(MeshId id) const {
    const GlMesh* gm = state_->meshes.Get(id);
    return gm ? gm->bounds : Bounds{};
}

TextureId GlRenderServer::CreateTexture(const Image& image) {
    // Four bytes per pixel: a 4 x 4 image needs 64, and extra bytes are ignored. The cast comes
    // before the multiplication so that large sides do not overflow an int.
    if (image.IsEmpty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("RenderServer::CreateTexture: empty or short image");
        return {};
    }
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // Past this limit GL would reject the upload and leave a texture without storage, so it is
    // refused beforehand.
    if (image.width > maxSide || image.height > maxSide) {
        Log::Error("RenderServer::CreateTexture: image larger than the GPU's " + std::to_string(maxSide) +
                   " texels");
        return {};
    }
    GlTexture t;
    t.size = {image.width, image.height};
    glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    // The minifying filter below reads between mipmap levels; without a full chain the texture
    // would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return state_->textures.Insert(t);
}

void GlRenderServer::DestroyTexture(TextureId id) {
    GlTexture* t = state_->textures.Get(id);
    // The white and disc textures are shared fallbacks and stay. Materials that still hold a
    // removed id are drawn untextured.
    if (!t || id == state_->white || id == state_->disc) return;
    glDeleteTextures(1, &t->name);
    state_->textures.Remove(id);
}

bool GlRenderServer::IsValidTexture(TextureId id) const {
    return state_->textures.Get(id) != nullptr;
}

glm::ivec2 GlRenderServer::GetTextureSize(TextureId id) const {
    const GlTexture* t = state_->textures.Get(id);
    return t ? t->size : glm::ivec2(0);
}

// Draws a frame in a fixed order: opaque meshes, flat sprites, blob shadows, transparent meshes,
// effects, on-top labels, post filter, UI and overlay. Later steps depend on the depth or colour
// left by earlier ones. Instances are grouped and uploaded once before the first draw, and the
// buffers are not swapped here.
void GlRenderServer::DrawFrame(const RenderFrame& frame) {
    State& s = *state_;
    s.window->MakeCurrent();
    s.stats = {};
    s.stats.frameSeconds = frame.settings.frameSeconds;
    s.stats.ballCount = frame.settings.ballCount;
    s.stats.workSeconds = frame.settings.workSeconds;
    s.BeginStreams();
    const FrameSettings& settings = frame.settings;
    const glm::ivec2 drawable = GetDrawableSize();
    // Multisampling smooths edges where the context has it; elsewhere the post filter does.
    s.postFilterActive = s.postFilterEnabled && s.window->GetContextInfo().samples == 0 && drawable.x > 0 &&
                         drawable.y > 0 && s.EnsureSceneTarget(drawable);
    glBindFramebuffer(GL_FRAMEBUFFER, s.postFilterActive ? s.sceneFbo : 0);
    glViewport(0, 0, drawable.x, drawable.y);
    // glClear respects both the scissor box and the depth mask, so they are reset before it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    const glm::vec4 bg = settings.camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_DEPTH_BUFFER_BIT | (settings.camera.clearColor ? GL_COLOR_BUFFER_BIT : 0));

    const glm::mat4 viewProjection = settings.camera.projection * settings.camera.view;

    // Instances and mesh particles share groups: a burst drawn with the ball material joins the balls.
    s.batcher.Clear();
    s.shadowBatcher.Clear();
    // The view matrix's third row points into the screen (left-handed view space).
    const glm::mat4& view = settings.camera.view;
    s.batcher.SetViewOrder(settings.camera.position, glm::vec3(view[0][2], view[1][2], view[2][2]));
    for (const InstanceDesc& d : frame.instances) {
        const GlMesh* mesh = s.meshes.Get(d.mesh);
        // An instance without a live mesh or a material is skipped, along with its shadow.
        if (!mesh || !d.material) continue;
        s.batcher.Add(d.mesh, d.material, d.world, d.tint);
        if (d.castsShadow && settings.shadow.enabled) {
            const glm::vec3 centre = glm::vec3(d.world * glm::vec4(mesh->bounds.center, 1.0f));
            // The length of a matrix column is the scale along that axis. Taking the larger of X
            // and Z gives a round blob that is wide enough for a stretched object.
            const float scale =
                std::max({glm::length(glm::vec3(d.world[0])), glm::length(glm::vec3(d.world[2]))});
            const float radius = std::max(mesh->bounds.extents.x, mesh->bounds.extents.z) * scale;
            // A non-finite value on the instance selects the scene-wide ground height.
            const float groundY = std::isfinite(d.shadowGroundY) ? d.shadowGroundY : settings.shadow.groundY;
            // Measures the gap under the object: a centre at 1.5 with a half height of 0.5 over
            // ground at 0 gives 1. With a fade height of 4 the shadow keeps 0.75 of its strength;
            // an object sunk into the ground clamps to full strength.
            const float height =
                centre.y - mesh->bounds.extents.y * glm::length(glm::vec3(d.world[1])) - groundY;
            const float fade = settings.shadow.fadeHeight > 0.0f
                                   ? 1.0f - glm::clamp(height / settings.shadow.fadeHeight, 0.0f, 1.0f)
                                   : 1.0f;
            // Only the shadow is dropped here, as the instance itself was added above.
            if (fade <= 0.0f || radius <= 0.0f) continue;
            // The small lift keeps the blob from lying in exactly the same plane as the ground and
            // flickering against it.
            glm::mat4 blob = glm::translate(glm::mat4(1.0f), {centre.x, groundY + 0.02f, centre.z});
            const float across = 2.0f * radius * std::max(settings.shadow.spread, 0.0f);
            blob = glm::scale(blob, glm::vec3(across, 1.0f, across));
            s.shadowBatcher.Add(s.shadowQuad, &s.shadowMaterial, blob,
                                {0, 0, 0, settings.shadow.strength * fade});
        }
    }
    for (const ParticleBatch& p : frame.particles) {
        // The counterpart of the test in DrawWorldSprites, which draws batches whose mesh does not
        // resolve.
        if (!s.meshes.Get(p.mesh) || !p.material) continue;
        for (const Particle& particle : p.particles) {
            // Applied to a vertex in reverse: it is scaled first, then turned about the Y axis,
            // then moved into place.
            glm::mat4 world = glm::translate(glm::mat4(1.0f), particle.position);
            world = glm::rotate(world, particle.rotation, glm::vec3(0, 1, 0));
            world = glm::scale(world, glm::vec3(particle.size));
            s.batcher.Add(p.mesh, p.material, world, particle.color);
        }
    }
    // Runs after the last Add and before the groups and their data are read below.
    s.batcher.Finish();
    s.shadowBatcher.Finish();
    // Shadow blobs are left out of these two figures, though their draws do count in drawCalls.
    s.stats.batches = static_cast<int>(s.batcher.GetBatches().size());
    s.stats.instances = static_cast<int>(s.batcher.GetInstanceCount());

    // One upload for both streams: shadows after the instances.
    const auto& data = s.batcher.GetData();
    const auto& shadowData = s.shadowBatcher.GetData();
    s.EnsureInstanceCapacity(data.size() + shadowData.size());
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(InstanceData)),
                    data.data());
    // Starts where the scene's data ends: after 100 instances that is byte 8,000. The shadow pass
    // adds the same number of instances to its batches' first index.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(data.size() * sizeof(InstanceData)),
                    static_cast<GLsizeiptr>(shadowData.size() * sizeof(InstanceData)), shadowData.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Opaque groups go first and write depth, which the later passes are then tested against.
    s.DrawBatches(s.batcher, false, settings, viewProjection, nullptr);
    s.DrawWorldSprites(frame, viewProjection, State::SpritePass::Surfaces);

    if (!shadowData.empty()) {
        glEnable(GL_BLEND);
        // The alpha factors leave the target's alpha as it was, so a shadow darkens the colour
        // only.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the blobs slightly towards the viewer in depth, which helps them win over the
        // surface they lie on at shallow angles.
        glPolygonOffset(-1.0f, -1.0f);
        // The shadow group's instances sit after the scene's in the shared buffer.
        InstanceBatcher& shadows = s.shadowBatcher;
        const uint32_t base = static_cast<uint32_t>(data.size());
        for (const InstanceBatch& b : shadows.GetBatches()) {
            const GlMesh* quad = s.meshes.Get(b.mesh);
            if (!quad) continue;
            s.SetSceneUniforms(s.shadow, settings, viewProjection);
            glBindVertexArray(quad->vao);
            s.PointInstances(base + b.first);
            glDrawElementsInstanced(GL_TRIANGLES, quad->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.count));
            ++s.stats.drawCalls;
        }
        glBindVertexArray(0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent meshes are hidden by opaque ones but write no depth, so one does not block
    // another drawn behind it later.
    glDepthMask(GL_FALSE);
    s.DrawBatches(s.batcher, true, settings, viewProjection, nullptr);
    glDepthMask(GL_TRUE);

    s.DrawWorldSprites(frame, viewProjection, State::SpritePass::Effects);
    s.DrawWorldSprites(frame, viewProjection, State::SpritePass::OnTop);
    if (s.postFilterActive) s.DrawPostFilter(drawable);
    s.DrawUi(frame.ui, drawable);
    if (s.overlay) {
        DrawList2D overlay;
        // The counts come from the last finished frame, while the timings and the ball count
        // arrive with this one.
        RenderStats shown = s.previous;
        shown.frameSeconds = frame.settings.frameSeconds;
        shown.ballCount = frame.settings.ballCount;
        shown.workSeconds = frame.settings.workSeconds;
        AppendDebugOverlay(shown, s.DefaultFont(), static_cast<float>(drawable.x) / 540.0f, overlay,
                           static_cast<float>(drawable.y));
        s.DrawUi(overlay, drawable);
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Taken after the last draw, so the figures shown next time include the overlay's own draw
    // calls.
    s.previous = s.stats;
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        // Limits the warning to five for the whole process, as a repeating error would otherwise
        // flood the log at frame rate.
        static int reported = 0;
        if (reported++ < 5) Log::Warning("GlRenderServer: GL error " + std::to_string(error) + " in a frame");
    }
}

RenderStats GlRenderServer::GetStats() const {
    return state_->stats;
}

// Reads the screen's framebuffer, including the UI. It expects the context to be current and
// belongs between DrawFrame and the buffer swap, after which the contents are undefined. A
// drawable without area returns an empty image.
Image GlRenderServer::ReadPixels() {
    const glm::ivec2 size = GetDrawableSize();
    Image image = CreateImage(size.x, size.y, {0, 0, 0, 0});
    if (image.IsEmpty()) return image;
    std::vector<uint8_t> rows(image.pixels.size());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; images keep the top row first.
    const size_t stride = static_cast<size_t>(size.x) * 4;
    // Copies whole rows in reverse: at height 480, image row 0 comes from GL row 479.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(rows.begin() + static_cast<ptrdiff_t>((size.y - 1 - y) * stride), stride,
                    image.pixels.begin() + static_cast<ptrdiff_t>(y * stride));
    return image;
}

// Blocks until the GPU has completed all the commands issued so far.
void GlRenderServer::WaitForFrame() {
    state_->window->MakeCurrent();
    glFinish();
}

glm::ivec2 GlRenderServer::GetDrawableSize() const {
    return state_->window->GetDrawableSize();
}

// Takes effect at the next DrawFrame, which also decides whether the target can be used.
void GlRenderServer::SetPostFilterEnabled(bool enabled) {
    state_->postFilterEnabled = enabled;
}
// Reports what the last drawn frame did; it is false on a multisampled context even with the
// filter enabled.
bool GlRenderServer::IsPostFilterActive() const {
    return state_->postFilterActive;
}

void GlRenderServer::SetDebugOverlayVisible(bool visible) {
    state_->overlay = visible;
}
bool GlRenderServer::IsDebugOverlayVisible() const {
    return state_->overlay;
}
// The first call may search for and load the font. The result is null when none was found.
std::shared_ptr<const Font> GlRenderServer::GetDefaultFont() {
    return state_->DefaultFont();
}

}  // namespace engine
