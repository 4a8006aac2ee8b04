# The layers, lowest first: a file of one layer includes headers of its own layer and those below it.
# "app" is src/app (main).
set(POEM_LAYERS engine framework data game screens devtools app)
# The engine's modules, lowest first, under the same rule inside the engine: the renderer draws the UI and
# hosts the SDL input, platform services (the local rewarded video) draw with the UI, and rigid bodies move
# the UI's transforms.
set(POEM_ENGINE_MODULES core crypto net assets audio input ui physics platform render)
# Generated headers ("schemas/..." table readers, "panels/..." panel bases) and the lowest layer that sees them.
set(POEM_GENERATED_LAYERS schemas=data panels=screens)
# Folders beside src/ and the layer they stand on: the stand-in services and the content tool use the data
# layer and nothing above it.
set(POEM_SIDE_LAYERS server=data content=data)
