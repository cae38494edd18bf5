// Drives `mirvo mcp` with the official MCP TypeScript SDK client, the way an assistant does:
// starts the server over stdio, lists the tools, then calls the tools named in the plan.
//
//   node client.mjs PLAN.json
//
// The plan: {"command": "...", "args": [...], "env": {...}, "calls": [{"name": ..., "arguments": {...}}]}.
// Prints one JSON object on standard output: the negotiated server info, the listed tools and,
// for each call, whether it was an error and its text. Exits 1 on any failure of the SDK itself.
import { readFileSync } from 'node:fs';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';

const plan = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const transport = new StdioClientTransport({
  command: plan.command,
  args: plan.args ?? [],
  env: { ...process.env, ...(plan.env ?? {}) },
  stderr: 'pipe',
});
let serverLog = '';
transport.stderr?.on('data', (chunk) => {
  serverLog += chunk.toString();
});

const client = new Client({ name: 'mirvo-interop', version: '1.0.0' });
try {
  await client.connect(transport);
  const listed = await client.listTools();
  const calls = [];
  for (const call of plan.calls ?? []) {
    const result = await client.callTool({ name: call.name, arguments: call.arguments ?? {} });
    calls.push({
      name: call.name,
      isError: result.isError === true,
      text: result.content.filter((c) => c.type === 'text').map((c) => c.text).join(''),
    });
  }
  await client.close();
  process.stdout.write(
    JSON.stringify({
      server: client.getServerVersion(),
      protocolVersion: transport.protocolVersion ?? null,
      tools: listed.tools.map((t) => t.name),
      calls,
    }) + '\n',
  );
} catch (error) {
  process.stderr.write(`interop client failed: ${error?.stack ?? error}\n${serverLog}`);
  process.exit(1);
}
