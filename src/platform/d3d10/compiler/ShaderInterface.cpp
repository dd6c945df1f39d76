// Reflection of one stage's SPIR-V into Direct3D terms (see ShaderInterface.h).
#include "ShaderInterface.h"

#include <algorithm>

namespace D3D10GL
{

// Destroying the context frees everything allocated from it, including the parsed IR and the
// compiler. The destructor therefore runs after a partial Create as well, whenever the context
// itself was made.
CrossCompiler::~CrossCompiler()
{
    if (context)
        spvc_context_destroy(context);
}

// Returns false with *error at the first step that fails. Order matters: a context, then the
// parsed IR, then a GLSL compiler, then the set of interface variables it emits. LastError reads
// the context's message, so it is only useful once the context exists.
bool CrossCompiler::Create(const ShaderCode& code, std::string* error)
{
    spvc_parsed_ir ir = nullptr;
    if (spvc_context_create(&context) != SPVC_SUCCESS)
    {
        *error = "cannot create a SPIR-V cross compiler";
        return false;
    }
    // The size passed is in 32-bit words. With SPVC_CAPTURE_MODE_TAKE_OWNERSHIP the compiler takes
    // over the parsed IR, so ir must not be used again afterwards.
    if (spvc_context_parse_spirv(context, code.spirv.data(), code.spirv.size(), &ir) != SPVC_SUCCESS ||
        spvc_context_create_compiler(context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                     &compiler) != SPVC_SUCCESS)
    {
        *error = LastError();
        return false;
    }
    // The GLSL declares only what the entry point uses, as optimised SPIR-V would have it: glslang's
    // own output keeps every declared buffer, some of them in layouts GLSL cannot express.
    spvc_set used = nullptr;
    // The active set holds the variables the entry point statically reads or writes. Enabling
    // exactly that set keeps unused buffers out of the emitted GLSL.
    if (spvc_compiler_get_active_interface_variables(compiler, &used) != SPVC_SUCCESS ||
        spvc_compiler_set_enabled_interface_variables(compiler, used) != SPVC_SUCCESS)
    {
        *error = LastError();
        return false;
    }
    return true;
}

std::string CrossCompiler::LastError() const
{
    // Falls back to a fixed message when there is no context yet or the context left an empty
    // error string, so callers never get an empty error.
    const char* text = context ? spvc_context_get_last_error_string(context) : nullptr;
    return text && *text ? text : "SPIR-V cross compiler failure";
}

namespace
{

using ResourceList = std::vector<spvc_reflected_resource>;

// Copies the reflected list into a vector of its own. A type with no resources gives an empty
// vector.
ResourceList Resources(spvc_resources resources, spvc_resource_type type)
{
    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;
    spvc_resources_get_resource_list_for_type(resources, type, &list, &count);
    return ResourceList(list, list + count);
}

unsigned ArrayElementCount(spvc_type type)
{
    // Multiplies every array dimension together, so a two-by-three array counts 6 elements and a
    // non-array counts 1.
    unsigned count = 1;
    for (unsigned d = 0; d < spvc_type_get_num_array_dimensions(type); ++d)
        count *= spvc_type_get_array_dimension(type, d);
    return count;
}

// Declared ahead because StructSize and MemberSize call each other for nested structs.
unsigned MemberSize(spvc_compiler compiler, spvc_type structType, unsigned member);

// Direct3D counts a struct up to the end of its last member, not its padded size.
unsigned StructSize(spvc_compiler compiler, spvc_type structType)
{
    unsigned members = spvc_type_get_num_member_types(structType);
    if (members == 0)
        return 0;
    unsigned offset = 0;
    // The end of the last member is its offset plus its size. For { float4 a; float b; } that is
    // 16 + 4 = 20, not the padded 32. An empty struct is 0.
    spvc_compiler_type_struct_member_offset(compiler, structType, members - 1, &offset);
    return offset + MemberSize(compiler, structType, members - 1);
}

// The bytes a member spans in Direct3D's packing: every row of a matrix and every array
// element but the last fills its 16-byte register; the last stops after its components.
unsigned MemberSize(spvc_compiler compiler, spvc_type structType, unsigned member)
{
    spvc_type type = spvc_compiler_get_type_handle(compiler, spvc_type_get_member_type(structType, member));
    unsigned element = 0;
    if (spvc_type_get_basetype(type) == SPVC_BASETYPE_STRUCT)
        element = StructSize(compiler, type);
    else
    {
        // Scalar bytes come from the bit width, so a 32-bit float is 4 bytes and a float3 spans
        // 12.
        unsigned scalar = spvc_type_get_bit_width(type) / 8;
        unsigned vector = spvc_type_get_vector_size(type);
        unsigned columns = spvc_type_get_columns(type);
        element = scalar * vector;
        if (columns > 1)
        {
            // 16 bytes, one register, is the starting stride for a matrix.
            unsigned stride = 16;
            spvc_compiler_type_struct_member_matrix_stride(compiler, structType, member, &stride);
            bool rowMajor =
                spvc_compiler_get_member_decoration(compiler, spvc_type_get_base_type_id(structType), member,
                                                    SpvDecorationRowMajor) != 0;
            // A column-major matrix of 3 columns of 4 floats has 3 lines of 4: 2 × 16 + 16 = 48
            // bytes. Row-major with the same shape has 4 lines of 3: 3 × 16 + 12 = 60 bytes.
            unsigned lines = rowMajor ? vector : columns;
            unsigned perLine = rowMajor ? columns : vector;
            element = (lines - 1) * stride + perLine * scalar;
        }
    }
    if (spvc_type_get_num_array_dimensions(type) == 0)
        return element;
    unsigned stride = 0;
    spvc_compiler_type_struct_member_array_stride(compiler, structType, member, &stride);
    unsigned outer = spvc_type_get_array_dimension(type, 0);
    unsigned count = ArrayElementCount(type);
    // Spreads the decorated stride over all elements. For float a[3] with stride 16, outer and
    // count are both 3, so elementStride is 16 and the size is 2 × 16 + 4 = 36. A zero dimension
    // uses the stride as it is rather than dividing.
    unsigned elementStride = outer ? stride * outer / count : stride; // innermost dimension's stride
    return (count - 1) * elementStride + element;
}

std::string BlockName(spvc_compiler compiler, const spvc_reflected_resource& r)
{
    // The name is the block type's name, not the variable's.
    std::string name = spvc_compiler_get_name(compiler, r.base_type_id);
    // Variables outside any cbuffer: Direct3D calls their buffer "$Globals".
    return name == "$Global" ? "$Globals" : name;
}

bool ReflectConstantBuffers(spvc_compiler compiler, spvc_resources resources, ShaderInterface* shader,
                            std::string* error)
{
    for (const spvc_reflected_resource& r : Resources(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER))
    {
        ReflectedConstantBuffer buffer;
        buffer.name = BlockName(compiler, r);
        // The binding is unsigned, so a binding below ConstantBufferBindingBase wraps to a large
        // slot. The RegisterCount check below then refuses it.
        buffer.slot =
            spvc_compiler_get_decoration(compiler, r.id, SpvDecorationBinding) - ConstantBufferBindingBase;
        buffer.id = r.id;
        buffer.typeId = r.base_type_id;
        if (buffer.slot >= RegisterCount)
        {
            *error = "constant buffer " + buffer.name + " is bound outside b0 to b255";
            return false;
        }
        spvc_type type = spvc_compiler_get_type_handle(compiler, r.base_type_id);
        // Only the block's top-level members become variables; members of a nested struct are not
        // listed separately.
        for (unsigned m = 0; m < spvc_type_get_num_member_types(type); ++m)
        {
            ReflectedVariable variable;
            variable.name = spvc_compiler_get_member_name(compiler, r.base_type_id, m);
            spvc_compiler_type_struct_member_offset(compiler, type, m, &variable.offset);
            variable.size = MemberSize(compiler, type, m);
            buffer.variables.push_back(variable);
        }
        // Direct3D reports whole registers: a block whose last member ends at byte 20 gets size
        // 32.
        buffer.size = (StructSize(compiler, type) + 15) / 16 * 16;
        shader->constantBuffers.push_back(std::move(buffer));
    }
    // Sorted by slot so the list runs in register order, whatever order the module declared the
    // buffers in.
    std::sort(shader->constantBuffers.begin(), shader->constantBuffers.end(),
              [](const auto& a, const auto& b) { return a.slot < b.slot; });
    return true;
}

// Returns 0 for image dimensions not listed, such as subpass data.
unsigned TextureDimension(spvc_type type)
{
    bool arrayed = spvc_type_get_image_arrayed(type);
    switch (spvc_type_get_image_dimension(type))
    {
    case SpvDim1D:
        return arrayed ? 3 : 2; // D3D10_SRV_DIMENSION_TEXTURE1D(ARRAY)
    case SpvDim2D:
        if (spvc_type_get_image_multisampled(type))
            return arrayed ? 7 : 6;
        return arrayed ? 5 : 4;
    case SpvDim3D:
        return 8;
    case SpvDimCube:
        return 9;
    case SpvDimBuffer:
        return 1;
    default:
        return 0;
    }
}

D3D10_RESOURCE_RETURN_TYPE ReturnType(spvc_compiler compiler, spvc_type image)
{
    // Reads the image's sampled component type. Signed and unsigned 32-bit integers map to SINT
    // and UINT; anything else counts as FLOAT.
    switch (spvc_type_get_basetype(
        spvc_compiler_get_type_handle(compiler, spvc_type_get_image_sampled_type(image))))
    {
    case SPVC_BASETYPE_INT32:
        return D3D10_RETURN_TYPE_SINT;
    case SPVC_BASETYPE_UINT32:
        return D3D10_RETURN_TYPE_UINT;
    default:
        return D3D10_RETURN_TYPE_FLOAT;
    }
}

bool ReflectBoundResources(spvc_compiler compiler, spvc_resources resources, spvc_resource_type kind,
                           std::vector<ReflectedResource>* out, std::string* error)
{
    // The same routine serves textures and samplers. The kind picks the binding base, the input
    // type, and whether dimension and return type are filled.
    bool textures = kind == SPVC_RESOURCE_TYPE_SEPARATE_IMAGE;
    unsigned base = textures ? TextureBindingBase : SamplerBindingBase;
    for (const spvc_reflected_resource& r : Resources(resources, kind))
    {
        spvc_type type = spvc_compiler_get_type_handle(compiler, r.type_id);
        ReflectedResource resource;
        resource.name = r.name;
        resource.type = textures ? D3D10_SIT_TEXTURE : D3D10_SIT_SAMPLER;
        resource.bindPoint = spvc_compiler_get_decoration(compiler, r.id, SpvDecorationBinding) - base;
        // An array of textures or samplers takes one register per element, so bindCount is the
        // product of its dimensions.
        resource.bindCount = ArrayElementCount(type);
        resource.id = r.id;
        if (textures)
        {
            resource.dimension = TextureDimension(type);
            resource.returnType = ReturnType(compiler, type);
        }
        // Stops at the first resource out of range. Entries pushed before it stay in *out.
        if (resource.bindPoint >= RegisterCount)
        {
            *error = "resource " + resource.name + " is bound outside register 0 to 255";
            return false;
        }
        out->push_back(resource);
    }
    // Sorts the whole of *out by register, including anything that was already in it.
    std::sort(out->begin(), out->end(),
              [](const auto& a, const auto& b) { return a.bindPoint < b.bindPoint; });
    return true;
}

void DescribeValue(spvc_compiler compiler, spvc_type_id typeId, ReflectedParameter* p)
{
    spvc_type type = spvc_compiler_get_type_handle(compiler, typeId);
    // Bool counts as unsigned because HLSL keeps bools as 32-bit uint.
    switch (spvc_type_get_basetype(type))
    {
    case SPVC_BASETYPE_INT32:
        p->componentType = D3D10_REGISTER_COMPONENT_SINT32;
        break;
    case SPVC_BASETYPE_UINT32:
    case SPVC_BASETYPE_BOOLEAN:
        p->componentType = D3D10_REGISTER_COMPONENT_UINT32;
        break;
    default:
        p->componentType = D3D10_REGISTER_COMPONENT_FLOAT32;
    }
    p->componentCount = spvc_type_get_vector_size(type);
    // A float4x4 gives 4 components over 4 locations. A vector reports one column, and max keeps
    // the count at least 1.
    p->locationCount = std::max(1u, spvc_type_get_columns(type));
}

D3D10_NAME SystemValue(SpvBuiltIn builtIn)
{
    // GL-style and SPIR-V-style built-ins for the same value (VertexId and VertexIndex, InstanceId
    // and InstanceIndex) map to one Direct3D name. Anything unlisted is D3D10_NAME_UNDEFINED.
    switch (builtIn)
    {
    case SpvBuiltInPosition:
    case SpvBuiltInFragCoord:
        return D3D10_NAME_POSITION;
    case SpvBuiltInClipDistance:
        return D3D10_NAME_CLIP_DISTANCE;
    case SpvBuiltInCullDistance:
        return D3D10_NAME_CULL_DISTANCE;
    case SpvBuiltInLayer:
        return D3D10_NAME_RENDER_TARGET_ARRAY_INDEX;
    case SpvBuiltInViewportIndex:
        return D3D10_NAME_VIEWPORT_ARRAY_INDEX;
    case SpvBuiltInVertexIndex:
    case SpvBuiltInVertexId:
        return D3D10_NAME_VERTEX_ID;
    case SpvBuiltInPrimitiveId:
        return D3D10_NAME_PRIMITIVE_ID;
    case SpvBuiltInInstanceIndex:
    case SpvBuiltInInstanceId:
        return D3D10_NAME_INSTANCE_ID;
    case SpvBuiltInFrontFacing:
        return D3D10_NAME_IS_FRONT_FACE;
    case SpvBuiltInSampleId:
        return D3D10_NAME_SAMPLE_INDEX;
    case SpvBuiltInFragDepth:
        return D3D10_NAME_DEPTH;
    case SpvBuiltInSampleMask:
        return D3D10_NAME_COVERAGE;
    default:
        return D3D10_NAME_UNDEFINED;
    }
}

void ReflectSignature(spvc_compiler compiler, spvc_resources resources, bool outputs,
                      std::vector<ReflectedParameter>* out)
{
    auto semanticOf = [&](spvc_variable_id id)
    {
        const char* text = spvc_compiler_get_decoration_string(compiler, id, SpvDecorationUserSemantic);
        // A variable without a UserSemantic decoration gets the semantic of an empty string.
        return SplitSemantic(text ? text : "");
    };
    for (const spvc_reflected_resource& r :
         Resources(resources, outputs ? SPVC_RESOURCE_TYPE_STAGE_OUTPUT : SPVC_RESOURCE_TYPE_STAGE_INPUT))
    {
        ReflectedParameter p;
        p.semantic = semanticOf(r.id);
        p.location = spvc_compiler_get_decoration(compiler, r.id, SpvDecorationLocation);
        p.id = r.id;
        // Geometry inputs are arrays of vertices: describe one vertex.
        DescribeValue(compiler,
                      spvc_type_get_base_type_id(spvc_compiler_get_type_handle(compiler, r.type_id)), &p);
        // Only outputs named SV_TARGET get a system value here. Other located parameters keep
        // D3D10_NAME_UNDEFINED.
        if (outputs && p.semantic.name == "SV_TARGET")
            p.systemValue = D3D10_NAME_TARGET;
        out->push_back(p);
    }
    // Sorting happens before built-ins are appended, so located parameters come first in location
    // order and built-ins follow in reflection order.
    std::sort(out->begin(), out->end(), [](const auto& a, const auto& b) { return a.location < b.location; });

    const spvc_reflected_builtin_resource* list = nullptr;
    size_t count = 0;
    spvc_resources_get_builtin_resource_list_for_type(
        resources, outputs ? SPVC_BUILTIN_RESOURCE_TYPE_STAGE_OUTPUT : SPVC_BUILTIN_RESOURCE_TYPE_STAGE_INPUT,
        &list, &count);
    for (size_t i = 0; i < count; ++i)
    {
        ReflectedParameter p;
        p.semantic = semanticOf(list[i].resource.id);
        if (p.semantic.name.empty())
            continue; // a built-in that no HLSL semantic asked for
        p.builtIn = true;
        p.systemValue = SystemValue(list[i].builtin);
        p.id = list[i].resource.id;
        DescribeValue(compiler, list[i].value_type_id, &p);
        out->push_back(p);
    }
}

} // namespace

// Returns false with *error when SPIRV-Cross cannot produce resources, or when a buffer or
// resource register is out of range. Buffers, textures and samplers come from the active set only.
// The signatures come from the full resource set, so inputs and outputs the entry point never
// touches still appear.
bool ReflectInterface(const CrossCompiler& cross, ShaderStage stage, ShaderInterface* shader,
                      std::string* error)
{
    spvc_compiler compiler = cross.Get();
    spvc_resources resources = nullptr;
    spvc_set read = nullptr;
    spvc_resources bound = nullptr;
    // Buffers, textures and samplers the entry point never reads have no register, as with the D3D
    // compiler. SPIR-V that went through the optimiser has none left; glslang's own output keeps them.
    if (spvc_compiler_create_shader_resources(compiler, &resources) != SPVC_SUCCESS ||
        spvc_compiler_get_active_interface_variables(compiler, &read) != SPVC_SUCCESS ||
        spvc_compiler_create_shader_resources_for_active_variables(compiler, &bound, read) != SPVC_SUCCESS)
    {
        *error = cross.LastError();
        return false;
    }
    shader->stage = stage;
    // ReflectSignature returns nothing, so the comma operator runs both signature passes and
    // yields true. They run only when all three register reflections succeeded.
    return ReflectConstantBuffers(compiler, bound, shader, error) &&
           ReflectBoundResources(compiler, bound, SPVC_RESOURCE_TYPE_SEPARATE_IMAGE, &shader->textures, error) &&
           ReflectBoundResources(compiler, bound, SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS, &shader->samplers,
                                 error) &&
           (ReflectSignature(compiler, resources, false, &shader->inputs),
            ReflectSignature(compiler, resources, true, &shader->outputs), true);
}

} // namespace D3D10GL
