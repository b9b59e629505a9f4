/*
 * Builds a GL entry-point table in which every function appends its name and numeric arguments to
 * the live recorder, and installs that table for as long as a CGLRecorder exists. The constructor
 * first fills every member with a generic recorder made from that member's own pointer type. It
 * then replaces six entry points that need behaviour: errors are handed out from a queue, texture
 * names are counted up, the client vertex array is remembered, and the draw calls copy vertices
 * and indices. Every function reaches the recorder through one file-level pointer, which the
 * constructor sets and the destructor clears.
 */
#include "glrecorder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace
{
// The recorder whose table is installed; while it is null, Record drops calls.
CGLRecorder* s_recorder = nullptr;

// Keeps recorded arguments numeric: pointers become 0.0, and integers, enums and floats are
// converted with static_cast.
template <class T>
double ArgValue(T value)
{
    if constexpr (std::is_pointer_v<T>)
        return 0.0;
    else
        return static_cast<double>(value);
}

void Record(const char* name, std::vector<double> args)
{
    if (s_recorder != nullptr)
        s_recorder->m_calls.push_back(CRecordedGLCall{name, std::move(args)});
}

// One recorder per entry point, made from the pointer type of the table's member.
template <class Signature, const char* Name>
struct CRecorderFor;

// Unpacks the return and parameter types from the table member's function type, so Call has
// exactly that member's signature and its address can be stored in it.
template <class R, class... A, const char* Name>
struct CRecorderFor<R(A...), Name>
{
    static R Call(A... args)
    {
        Record(Name, std::vector<double>{ArgValue(args)...});
        // Entry points that return a value give a value-initialised R, such as 0 or a null
        // pointer.
        if constexpr (!std::is_void_v<R>)
            return R();
    }
};

// Gives each entry point a character array holding its name, with static storage, so the array can
// serve as CRecorderFor's template argument.
#define ORBITFALL_GL_NAME(ret, name, params) constexpr char kName_##name[] = #name;
ORBITFALL_GL_CORE_ENTRY_POINTS(ORBITFALL_GL_NAME)
ORBITFALL_GL_EXTENSION_ENTRY_POINTS(ORBITFALL_GL_NAME)
#undef ORBITFALL_GL_NAME

GLenum GetError()
{
    // glGetError is recorded like any call, although Names leaves it out.
    Record("glGetError", {});
    if (s_recorder == nullptr || s_recorder->m_errors.empty())
        return GL_NO_ERROR;
    // Errors come out first in, first out: QueueError(A) then QueueError(B) gives A, then B, then
    // GL_NO_ERROR.
    const GLenum error = s_recorder->m_errors.front();
    s_recorder->m_errors.erase(s_recorder->m_errors.begin());
    return error;
}

void GenTextures(GLsizei n, GLuint* names)
{
    // Names count up from m_nextTexture: on a new recorder, n = 3 gives 1, 2 and 3, and the next
    // call starts at 4.
    Record("glGenTextures", {static_cast<double>(n)});
    for (GLsizei i = 0; i < n; ++i)
        names[i] = s_recorder->m_nextTexture++;
}

void DeleteTextures(GLsizei n, const GLuint* names)
{
    // The count comes first and the names follow, so deleting {4, 7} records [2, 4, 7].
    std::vector<double> args{static_cast<double>(n)};
    for (GLsizei i = 0; i < n; ++i)
        args.push_back(names[i]);
    Record("glDeleteTextures", std::move(args));
}

void VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    Record("glVertexPointer", {static_cast<double>(size), static_cast<double>(type), static_cast<double>(stride)});
    // The pointer is kept for the draw calls that follow.
    s_recorder->m_vertexPointer = pointer;
}

std::vector<RenderVertex> CopyVertices(size_t count)
{
    std::vector<RenderVertex> vertices(count);
    // Reads count packed RenderVertex values from the stored pointer; with a zero count or no
    // pointer, the vertices stay default-constructed.
    if (count != 0 && s_recorder->m_vertexPointer != nullptr)
        std::memcpy(vertices.data(), s_recorder->m_vertexPointer, count * sizeof(RenderVertex));
    return vertices;
}

void DrawArrays(GLenum mode, GLint first, GLsizei count)
{
    Record("glDrawArrays", {static_cast<double>(mode), static_cast<double>(first), static_cast<double>(count)});
    CRecordedDraw draw;
    draw.call = "glDrawArrays";
    draw.mode = mode;
    // Copies every vertex up to the last one drawn: first = 4 and count = 6 copy 10 vertices,
    // indices 0 to 9.
    draw.vertices = CopyVertices(static_cast<size_t>(first + count));
    s_recorder->m_draws.push_back(std::move(draw));
}

void DrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    Record("glDrawElements", {static_cast<double>(mode), static_cast<double>(count), static_cast<double>(type)});
    CRecordedDraw draw;
    draw.call = "glDrawElements";
    draw.mode = mode;
    uint32_t highest = 0;
    for (GLsizei i = 0; i < count; ++i)
    {
        uint32_t index = 0;
        // The index width follows type; any type other than byte or short is read as 32-bit.
        if (type == GL_UNSIGNED_BYTE)
            index = static_cast<const uint8_t*>(indices)[i];
        else if (type == GL_UNSIGNED_SHORT)
            index = static_cast<const uint16_t*>(indices)[i];
        else
            index = static_cast<const uint32_t*>(indices)[i];
        draw.indices.push_back(index);
        highest = std::max(highest, index);
    }
    // Enough vertices to cover the highest index: indices {0, 2, 5} copy 6, and no indices copy
    // none.
    draw.vertices = CopyVertices(count != 0 ? highest + 1 : 0);
    s_recorder->m_draws.push_back(std::move(draw));
}
} // namespace

CGLRecorder::CGLRecorder()
{
#define ORBITFALL_GL_RECORD(ret, name, params) \
    m_table.name = &CRecorderFor<std::remove_pointer_t<decltype(CGLEntryPoints::name)>, kName_##name>::Call;
    ORBITFALL_GL_CORE_ENTRY_POINTS(ORBITFALL_GL_RECORD)
    ORBITFALL_GL_EXTENSION_ENTRY_POINTS(ORBITFALL_GL_RECORD)
#undef ORBITFALL_GL_RECORD
    m_table.glGetError = GetError;
    m_table.glGenTextures = GenTextures;
    m_table.glDeleteTextures = DeleteTextures;
    m_table.glVertexPointer = VertexPointer;
    m_table.glDrawArrays = DrawArrays;
    m_table.glDrawElements = DrawElements;
    // The recorder is made reachable before the table is installed, so calls made through the
    // table find it.
    s_recorder = this;
    SetGLEntryPoints(&m_table);
}

CGLRecorder::~CGLRecorder()
{
    // The table is taken out first, before the pointer its functions use is cleared.
    SetGLEntryPoints(nullptr);
    s_recorder = nullptr;
}

// Queued errors, the texture counter and the vertex pointer are kept.
void CGLRecorder::Clear()
{
    m_calls.clear();
    m_draws.clear();
}

std::vector<std::string> CGLRecorder::Names() const
{
    std::vector<std::string> names;
    for (const CRecordedGLCall& call : m_calls)
        if (call.name != "glGetError")
            names.push_back(call.name);
    return names;
}

int CGLRecorder::Count(const std::string& name) const
{
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(),
                                           [&](const CRecordedGLCall& c) { return c.name == name; }));
}
