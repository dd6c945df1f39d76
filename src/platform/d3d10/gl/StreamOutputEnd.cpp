// The primitives-written query behind StreamOutputEnd (see StreamOutputEnd.h).
#include "StreamOutputEnd.h"

#include "GLCall.h"

namespace D3D10GL
{

// The result is fetched once and cached in count, so later calls, one per buffer sharing this
// query, never wait on the GPU again.
PrimitivesWritten::PrimitivesWritten()
{
    GL_CALL(glCreateQueries(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, 1, &query));
}

PrimitivesWritten::~PrimitivesWritten()
{
    GL_CALL(glDeleteQueries(1, &query));
}

void PrimitivesWritten::Begin()
{
    GL_CALL(glBeginQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, query));
}

void PrimitivesWritten::End()
{
    GL_CALL(glEndQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN));
}

unsigned PrimitivesWritten::Count()
{
    if (!known)
    {
        GLuint result = 0;
        // GL_QUERY_RESULT blocks until the draw between Begin and End has finished.
        GL_CALL(glGetQueryObjectuiv(query, GL_QUERY_RESULT, &result));
        count = result;
        known = true;
    }
    return count;
}

} // namespace D3D10GL
