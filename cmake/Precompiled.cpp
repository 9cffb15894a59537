// Compiled only to precompile the headers the layers share.
