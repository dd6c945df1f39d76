// The part of libshaderc's C interface that D3D10Compiler.cpp calls, for builds where shaderc is not
// available (the Windows build: shaderc needs SPIRV-Tools, a large library it only uses to optimise
// and validate). ShadercOnGlslang.cpp implements it on glslang's own interface with the settings
// shaderc gives glslang. What it leaves out is SPIRV-Tools' HLSL legalisation passes, which shaderc
// runs after glslang: the SPIR-V keeps glslang's local copies and calls, which SPIRV-Cross and the
// GL driver take as they are (scripts/test-windows compares the frames with the Linux program's).
// Does not: optimise, legalise, validate, preprocess only, assemble or infer stages from the source.
#pragma once

#include <cstddef>

// Declared with C++ linkage: only our own C++ code calls these, and ShadercOnGlslang.cpp defines them.

typedef enum
{
    shaderc_vertex_shader = 0,
    shaderc_fragment_shader = 1,
    shaderc_geometry_shader = 3,
} shaderc_shader_kind;

typedef enum
{
    shaderc_source_language_glsl,
    shaderc_source_language_hlsl,
} shaderc_source_language;

typedef enum
{
    shaderc_target_env_vulkan,
    shaderc_target_env_opengl,
} shaderc_target_env;

typedef enum
{
    shaderc_env_version_vulkan_1_0 = (1u << 22),
} shaderc_env_version;

typedef enum
{
    shaderc_uniform_kind_image,
    shaderc_uniform_kind_sampler,
    shaderc_uniform_kind_texture,
    shaderc_uniform_kind_buffer,
    shaderc_uniform_kind_storage_buffer,
    shaderc_uniform_kind_unordered_access_view,
} shaderc_uniform_kind;

typedef enum
{
    shaderc_include_type_relative,
    shaderc_include_type_standard,
} shaderc_include_type;

typedef enum
{
    shaderc_compilation_status_success = 0,
    shaderc_compilation_status_invalid_stage = 1,
    shaderc_compilation_status_compilation_error = 2,
    shaderc_compilation_status_internal_error = 3,
} shaderc_compilation_status;

typedef struct shaderc_compiler* shaderc_compiler_t;
typedef struct shaderc_compile_options* shaderc_compile_options_t;
typedef struct shaderc_compilation_result* shaderc_compilation_result_t;

// An include's resolved name and text; an empty name means the text is an error message.
typedef struct shaderc_include_result
{
    const char* source_name;
    size_t source_name_length;
    const char* content;
    size_t content_length;
    void* user_data;
} shaderc_include_result;

typedef shaderc_include_result* (*shaderc_include_resolve_fn)(void* user_data, const char* requested_source,
                                                              int type, const char* requesting_source,
                                                              size_t include_depth);
typedef void (*shaderc_include_result_release_fn)(void* user_data, shaderc_include_result* include_result);

shaderc_compiler_t shaderc_compiler_initialize(void);
void shaderc_compiler_release(shaderc_compiler_t compiler);

shaderc_compile_options_t shaderc_compile_options_initialize(void);
void shaderc_compile_options_release(shaderc_compile_options_t options);
void shaderc_compile_options_set_source_language(shaderc_compile_options_t options,
                                                 shaderc_source_language lang);
void shaderc_compile_options_set_target_env(shaderc_compile_options_t options, shaderc_target_env target,
                                            unsigned int version);
void shaderc_compile_options_set_hlsl_offsets(shaderc_compile_options_t options, bool hlsl_offsets);
void shaderc_compile_options_set_hlsl_io_mapping(shaderc_compile_options_t options, bool hlsl_iomap);
void shaderc_compile_options_set_hlsl_functionality1(shaderc_compile_options_t options, bool enable);
void shaderc_compile_options_set_auto_bind_uniforms(shaderc_compile_options_t options, bool auto_bind);
void shaderc_compile_options_set_auto_map_locations(shaderc_compile_options_t options, bool auto_map);
void shaderc_compile_options_set_binding_base(shaderc_compile_options_t options, shaderc_uniform_kind kind,
                                              unsigned int base);
void shaderc_compile_options_add_macro_definition(shaderc_compile_options_t options, const char* name,
                                                  size_t name_length, const char* value, size_t value_length);
void shaderc_compile_options_set_include_callbacks(shaderc_compile_options_t options,
                                                   shaderc_include_resolve_fn resolver,
                                                   shaderc_include_result_release_fn result_releaser,
                                                   void* user_data);

shaderc_compilation_result_t
shaderc_compile_into_spv(const shaderc_compiler_t compiler, const char* source_text, size_t source_text_size,
                         shaderc_shader_kind shader_kind, const char* input_file_name,
                         const char* entry_point_name, const shaderc_compile_options_t additional_options);
void shaderc_result_release(shaderc_compilation_result_t result);
size_t shaderc_result_get_length(const shaderc_compilation_result_t result);
const char* shaderc_result_get_bytes(const shaderc_compilation_result_t result);
const char* shaderc_result_get_error_message(const shaderc_compilation_result_t result);
shaderc_compilation_status shaderc_result_get_compilation_status(const shaderc_compilation_result_t result);
