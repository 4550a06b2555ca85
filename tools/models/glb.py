"""Writes binary glTF 2.0 (.glb) files: named meshes, one primitive per material, one node each.

Input geometry is in the engine's axes (x right, front faces clockwise); glTF is right-handed with
-x right and counter-clockwise front faces, so x is mirrored on the way out and two indices of every
triangle are swapped (a mirror alone would turn every face inside out). The output is deterministic:
same input, same bytes.
"""
import json
import struct


def _pad(data, fill):
    return data + fill * ((4 - len(data) % 4) % 4)


def write_glb(path, meshes, materials, generator="tools/models/make_robots.py"):
    """meshes: list of (name, [(material_name, Mesh), ...]); materials: {name: (rgba, emissive_rgb)}."""
    material_names = sorted(materials)
    material_index = {n: i for i, n in enumerate(material_names)}
    bin_data = bytearray()
    views, accessors, gltf_meshes, nodes = [], [], [], []

    def view(data, target):
        offset = len(bin_data)
        bin_data.extend(_pad(bytes(data), b"\0"))
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(data), "target": target})
        return len(views) - 1

    for name, primitives in meshes:
        prims = []
        for material, mesh in primitives:
            if not mesh.indices:
                continue
            pos = [(-p[0], p[1], p[2]) for p in mesh.positions]
            nrm = [(-n[0], n[1], n[2]) for n in mesh.normals]
            pos_bytes = b"".join(struct.pack("<3f", *p) for p in pos)
            nrm_bytes = b"".join(struct.pack("<3f", *n) for n in nrm)
            idx = mesh.indices
            idx_bytes = b"".join(struct.pack("<3I", idx[t], idx[t + 2], idx[t + 1]) for t in range(0, len(idx), 3))
            lo = [min(struct.unpack("<f", struct.pack("<f", p[k]))[0] for p in pos) for k in range(3)]
            hi = [max(struct.unpack("<f", struct.pack("<f", p[k]))[0] for p in pos) for k in range(3)]
            accessors.append({"bufferView": view(pos_bytes, 34962), "componentType": 5126, "count": len(pos),
                              "type": "VEC3", "min": lo, "max": hi})
            accessors.append({"bufferView": view(nrm_bytes, 34962), "componentType": 5126, "count": len(nrm),
                              "type": "VEC3"})
            accessors.append({"bufferView": view(idx_bytes, 34963), "componentType": 5125,
                              "count": len(mesh.indices), "type": "SCALAR"})
            base = len(accessors) - 3
            prims.append({"attributes": {"POSITION": base, "NORMAL": base + 1}, "indices": base + 2,
                          "material": material_index[material], "mode": 4})
        gltf_meshes.append({"name": name, "primitives": prims})
        nodes.append({"name": name, "mesh": len(gltf_meshes) - 1})

    gltf_materials = []
    for n in material_names:
        rgba, emissive = materials[n]
        gltf_materials.append({"name": n, "pbrMetallicRoughness": {"baseColorFactor": list(rgba),
                                                                   "metallicFactor": 0.6, "roughnessFactor": 0.45},
                               "emissiveFactor": list(emissive)})
    doc = {"asset": {"version": "2.0", "generator": generator},
           "scene": 0, "scenes": [{"nodes": list(range(len(nodes)))}], "nodes": nodes, "meshes": gltf_meshes,
           "materials": gltf_materials, "accessors": accessors, "bufferViews": views,
           "buffers": [{"byteLength": len(bin_data)}]}
    json_bytes = _pad(json.dumps(doc, separators=(",", ":"), sort_keys=True).encode(), b" ")
    total = 12 + 8 + len(json_bytes) + 8 + len(bin_data)
    out = struct.pack("<III", 0x46546C67, 2, total)
    out += struct.pack("<II", len(json_bytes), 0x4E4F534A) + json_bytes
    out += struct.pack("<II", len(bin_data), 0x004E4942) + bytes(bin_data)
    with open(path, "wb") as f:
        f.write(out)
    return len(out)
