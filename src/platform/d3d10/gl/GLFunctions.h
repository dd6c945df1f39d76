// The GL entry points the layer calls, as function pointers filled from the driver once a
// context is current (LoadGLFunctions), the same way on every system: Windows' opengl32 exports
// only GL 1.1 and hands out everything newer through wglGetProcAddress, so nothing is linked by
// name. The pointers live in namespace D3D10GL under the GL names, so the layer's code calls
// glCreateBuffers(...) as it would call the driver.
// Does not: check versions or extensions; a context of GL 4.5 core has every one of these.
// A GL call that is new to the layer is added to the table below (the build fails until it is).
#pragma once

#include "GLTypes.h"

// X-macro list of every GL entry point the layer uses, one X(pointer type, GL name) per line. It
// is expanded three times: extern declarations here, null definitions in GLFunctions.cpp, and one
// lookup per entry in LoadGLFunctions. Adding a line therefore declares, defines and loads the new
// pointer in one step. The order of the lines decides which name is reported when several are
// missing, since only the first one met is kept.
#define D3D10GL_GL_FUNCTIONS(X)                                                                              \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                                 \
    X(PFNGLBEGINQUERYPROC, glBeginQuery)                                                                     \
    X(PFNGLBEGINTRANSFORMFEEDBACKPROC, glBeginTransformFeedback)                                             \
    X(PFNGLBINDBUFFERBASEPROC, glBindBufferBase)                                                             \
    X(PFNGLBINDBUFFERRANGEPROC, glBindBufferRange)                                                           \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                           \
    X(PFNGLBINDPROGRAMPIPELINEPROC, glBindProgramPipeline)                                                   \
    X(PFNGLBINDSAMPLERPROC, glBindSampler)                                                                   \
    X(PFNGLBINDTEXTUREUNITPROC, glBindTextureUnit)                                                           \
    X(PFNGLBINDTRANSFORMFEEDBACKPROC, glBindTransformFeedback)                                               \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                           \
    X(PFNGLBLENDCOLORPROC, glBlendColor)                                                                     \
    X(PFNGLBLENDEQUATIONSEPARATEPROC, glBlendEquationSeparate)                                               \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                                                       \
    X(PFNGLBLITNAMEDFRAMEBUFFERPROC, glBlitNamedFramebuffer)                                                 \
    X(PFNGLCHECKNAMEDFRAMEBUFFERSTATUSPROC, glCheckNamedFramebufferStatus)                                   \
    X(PFNGLCLEARBUFFERFVPROC, glClearBufferfv)                                                               \
    X(PFNGLCLEARTEXIMAGEPROC, glClearTexImage)                                                               \
    X(PFNGLCLEARTEXSUBIMAGEPROC, glClearTexSubImage)                                                         \
    X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                                                             \
    X(PFNGLCLIPCONTROLPROC, glClipControl)                                                                   \
    X(PFNGLCOLORMASKIPROC, glColorMaski)                                                                     \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                               \
    X(PFNGLCOPYIMAGESUBDATAPROC, glCopyImageSubData)                                                         \
    X(PFNGLCOPYNAMEDBUFFERSUBDATAPROC, glCopyNamedBufferSubData)                                             \
    X(PFNGLCREATEBUFFERSPROC, glCreateBuffers)                                                               \
    X(PFNGLCREATEFRAMEBUFFERSPROC, glCreateFramebuffers)                                                     \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                               \
    X(PFNGLCREATEPROGRAMPIPELINESPROC, glCreateProgramPipelines)                                             \
    X(PFNGLCREATEQUERIESPROC, glCreateQueries)                                                               \
    X(PFNGLCREATESAMPLERSPROC, glCreateSamplers)                                                             \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                                 \
    X(PFNGLCREATETEXTURESPROC, glCreateTextures)                                                             \
    X(PFNGLCREATETRANSFORMFEEDBACKSPROC, glCreateTransformFeedbacks)                                         \
    X(PFNGLCREATEVERTEXARRAYSPROC, glCreateVertexArrays)                                                     \
    X(PFNGLCULLFACEPROC, glCullFace)                                                                         \
    X(PFNGLDEBUGMESSAGECALLBACKPROC, glDebugMessageCallback)                                                 \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                                     \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                               \
    X(PFNGLDELETEPROGRAMPIPELINESPROC, glDeleteProgramPipelines)                                             \
    X(PFNGLDELETEQUERIESPROC, glDeleteQueries)                                                               \
    X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers)                                                             \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                                 \
    X(PFNGLDELETESYNCPROC, glDeleteSync)                                                                     \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                             \
    X(PFNGLDELETETRANSFORMFEEDBACKSPROC, glDeleteTransformFeedbacks)                                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                     \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                                       \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                                       \
    X(PFNGLDEPTHRANGEFPROC, glDepthRangef)                                                                   \
    X(PFNGLDETACHSHADERPROC, glDetachShader)                                                                 \
    X(PFNGLDISABLEPROC, glDisable)                                                                           \
    X(PFNGLDISABLEIPROC, glDisablei)                                                                         \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                                                     \
    X(PFNGLDRAWARRAYSINSTANCEDBASEINSTANCEPROC, glDrawArraysInstancedBaseInstance)                           \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                                                 \
    X(PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXBASEINSTANCEPROC, glDrawElementsInstancedBaseVertexBaseInstance)   \
    X(PFNGLENABLEPROC, glEnable)                                                                             \
    X(PFNGLENABLEVERTEXARRAYATTRIBPROC, glEnableVertexArrayAttrib)                                           \
    X(PFNGLENABLEIPROC, glEnablei)                                                                           \
    X(PFNGLENDQUERYPROC, glEndQuery)                                                                         \
    X(PFNGLENDTRANSFORMFEEDBACKPROC, glEndTransformFeedback)                                                 \
    X(PFNGLFENCESYNCPROC, glFenceSync)                                                                       \
    X(PFNGLFINISHPROC, glFinish)                                                                             \
    X(PFNGLFLUSHPROC, glFlush)                                                                               \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                                                       \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                                   \
    X(PFNGLGENERATETEXTUREMIPMAPPROC, glGenerateTextureMipmap)                                               \
    X(PFNGLGETERRORPROC, glGetError)                                                                         \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                                   \
    X(PFNGLGETNAMEDBUFFERSUBDATAPROC, glGetNamedBufferSubData)                                               \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                       \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                                 \
    X(PFNGLGETQUERYOBJECTUIVPROC, glGetQueryObjectuiv)                                                       \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                         \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                   \
    X(PFNGLGETTEXTUREIMAGEPROC, glGetTextureImage)                                                           \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                   \
    X(PFNGLMAPNAMEDBUFFERRANGEPROC, glMapNamedBufferRange)                                                   \
    X(PFNGLNAMEDBUFFERDATAPROC, glNamedBufferData)                                                           \
    X(PFNGLNAMEDBUFFERSTORAGEPROC, glNamedBufferStorage)                                                     \
    X(PFNGLNAMEDBUFFERSUBDATAPROC, glNamedBufferSubData)                                                     \
    X(PFNGLNAMEDFRAMEBUFFERDRAWBUFFERSPROC, glNamedFramebufferDrawBuffers)                                   \
    X(PFNGLNAMEDFRAMEBUFFERPARAMETERIPROC, glNamedFramebufferParameteri)                                     \
    X(PFNGLNAMEDFRAMEBUFFERREADBUFFERPROC, glNamedFramebufferReadBuffer)                                     \
    X(PFNGLNAMEDFRAMEBUFFERTEXTUREPROC, glNamedFramebufferTexture)                                           \
    X(PFNGLNAMEDFRAMEBUFFERTEXTURELAYERPROC, glNamedFramebufferTextureLayer)                                 \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                   \
    X(PFNGLPOLYGONMODEPROC, glPolygonMode)                                                                   \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                                               \
    X(PFNGLPROGRAMPARAMETERIPROC, glProgramParameteri)                                                       \
    X(PFNGLPROVOKINGVERTEXPROC, glProvokingVertex)                                                           \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                                     \
    X(PFNGLSAMPLERPARAMETERFPROC, glSamplerParameterf)                                                       \
    X(PFNGLSAMPLERPARAMETERFVPROC, glSamplerParameterfv)                                                     \
    X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri)                                                       \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                                 \
    X(PFNGLTEXTUREPARAMETERIPROC, glTextureParameteri)                                                       \
    X(PFNGLTEXTURESTORAGE1DPROC, glTextureStorage1D)                                                         \
    X(PFNGLTEXTURESTORAGE2DPROC, glTextureStorage2D)                                                         \
    X(PFNGLTEXTURESTORAGE3DPROC, glTextureStorage3D)                                                         \
    X(PFNGLTEXTURESUBIMAGE1DPROC, glTextureSubImage1D)                                                       \
    X(PFNGLTEXTURESUBIMAGE2DPROC, glTextureSubImage2D)                                                       \
    X(PFNGLTEXTURESUBIMAGE3DPROC, glTextureSubImage3D)                                                       \
    X(PFNGLTEXTUREVIEWPROC, glTextureView)                                                                   \
    X(PFNGLTRANSFORMFEEDBACKBUFFERBASEPROC, glTransformFeedbackBufferBase)                                   \
    X(PFNGLTRANSFORMFEEDBACKBUFFERRANGEPROC, glTransformFeedbackBufferRange)                                 \
    X(PFNGLTRANSFORMFEEDBACKVARYINGSPROC, glTransformFeedbackVaryings)                                       \
    X(PFNGLUNMAPNAMEDBUFFERPROC, glUnmapNamedBuffer)                                                         \
    X(PFNGLUSEPROGRAMSTAGESPROC, glUseProgramStages)                                                         \
    X(PFNGLVERTEXARRAYATTRIBBINDINGPROC, glVertexArrayAttribBinding)                                         \
    X(PFNGLVERTEXARRAYATTRIBFORMATPROC, glVertexArrayAttribFormat)                                           \
    X(PFNGLVERTEXARRAYATTRIBIFORMATPROC, glVertexArrayAttribIFormat)                                         \
    X(PFNGLVERTEXARRAYBINDINGDIVISORPROC, glVertexArrayBindingDivisor)                                       \
    X(PFNGLVERTEXARRAYELEMENTBUFFERPROC, glVertexArrayElementBuffer)                                         \
    X(PFNGLVERTEXARRAYVERTEXBUFFERPROC, glVertexArrayVertexBuffer)                                           \
    X(PFNGLVIEWPORTPROC, glViewport)

namespace D3D10GL
{

// Each expansion declares an extern pointer inside namespace D3D10GL, named exactly as the GL
// function. Code in this namespace finds these pointers by unqualified lookup, so
// glCreateBuffers(...) calls through the pointer. There is one definition of each, in
// GLFunctions.cpp.
#define D3D10GL_DECLARE_GL_FUNCTION(type, name) extern type name;
D3D10GL_GL_FUNCTIONS(D3D10GL_DECLARE_GL_FUNCTION)
#undef D3D10GL_DECLARE_GL_FUNCTION

// Fills every pointer through getProcAddress (SDL's, EGL's). Returns the name of the first entry
// point the driver does not have, or null when all were found.
using GLProcLoader = void* (*)(const char* name);
// Must run with a context current, because the loaders return entry points for that context. It
// fills every pointer in list order and returns the first missing name, or null when all were
// found. GLContext::Create turns a non-null result into its error text.
const char* LoadGLFunctions(GLProcLoader getProcAddress);

} // namespace D3D10GL
